#pragma once
// Where connections wait between requests. One thread watches all of them at once and reads
// what their clients send; a connection goes on to a worker thread only when its request is
// there whole, its client has closed, its time is up or it holds as much as it may. So a
// thousand clients that send slowly, or not at all, hold no worker thread, and a valid
// request beside them is answered at once.
#include "genservice/requestframing.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zr::genservice {

// A connection and the bytes read ahead of the library: the next request, whole or in part.
struct ClientConnection {
    socket_t sock = INVALID_SOCKET;
    std::string received;
    // The next request must be whole by then.
    std::chrono::steady_clock::time_point deadline;
    std::size_t requestsLeft = 1;
};

struct WaitingRoomLimits {
    // The most one connection's request may hold here (head and body, as sent).
    std::size_t maxBytesPerConnection;
    // The most all waiting connections may hold together. A connection whose bytes would go
    // past it goes on to a worker as it is, which reads the rest itself.
    std::size_t maxBytesInAll;
};

class WaitingRoom final {
public:
    using Handover = std::function<void(ClientConnection)>;

    // handOver runs on the room's thread for each connection that is ready.
    WaitingRoom(WaitingRoomLimits limits, Handover handOver);
    ~WaitingRoom();
    WaitingRoom(const WaitingRoom&) = delete;
    WaitingRoom& operator=(const WaitingRoom&) = delete;

    // From any thread. Once the room has stopped, the connection is closed instead.
    void admit(ClientConnection connection);
    // Closes every waiting connection and ends the room's thread.
    void stop();

private:
    struct Waiting {
        ClientConnection connection;
        RequestFraming framing;
    };

    void run();
    // Reads what the client sent; true when the connection is to be handed over.
    bool readFrom(Waiting& waiting, std::vector<char>& scratch);

    WaitingRoomLimits m_limits;
    Handover m_handOver;
    socket_t m_wake = INVALID_SOCKET;
    std::mutex m_mutex;
    std::vector<ClientConnection> m_arrivals;
    bool m_stopping = false;
    // The room's thread alone touches these.
    std::vector<Waiting> m_waiting;
    std::size_t m_bytesInAll = 0;
    std::thread m_thread;
};

} // namespace zr::genservice
