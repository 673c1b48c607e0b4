#pragma once
// How the service reads its connections. Between requests every connection waits in one
// waiting room that reads what its client sends; a request goes to one of a few worker
// threads once it is there whole, so clients that send slowly or not at all hold no thread
// and never hold up a valid request on another connection. Every request must arrive whole
// within a deadline, its head within a number of lines and bytes, and its body within a byte
// budget: past any of these, reading stops and the connection ends. What the waiting
// requests hold in all is bounded too, and when no request is being worked on the memory
// they took goes back to the system.
#include "genservice/waitingroom.h"
#include "base/result.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

namespace zr::genservice {

struct ConnectionLimits {
    // From the end of the previous answer (or the connection's start) until the request
    // has been read: request line, headers and body.
    std::chrono::milliseconds requestDeadline {10'000};
    std::size_t maxHeaderLines = 100;           // the request line and the headers
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxBodyReadBytes = 2 * 1024 * 1024; // raw body bytes, chunk framing included
    // Requests worked on at once, each holding at most its head, its body and what the
    // generator makes of it; beyond this, whole requests wait their turn.
    std::size_t maxWorkerThreads = 16;
    // What the requests that wait in the waiting room may hold in all.
    std::size_t maxWaitingBytes = 64 * 1024 * 1024;
    // From the moment the request has been read until its answer is made; past it, the work
    // on the request stops.
    std::chrono::milliseconds workDeadline {10'000};
};

// Whether the client of the request being served on the calling thread has gone: it has
// closed its side of the connection or reset it. Handlers run on their connection's thread;
// on any other thread the answer is false. A client that only shuts down its sending side
// after the request counts as gone too: nothing tells that apart from one that has left.
bool servedClientHasGone();

// The worker threads: one started for each job when no idle one is left, up to a bound.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    // beforeShutdown runs first in shutdown(), to end connections still being read.
    ConnectionThreads(std::size_t maxThreads, std::function<void()> beforeShutdown);
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

private:
    void run();

    std::size_t m_maxThreads;
    std::function<void()> m_beforeShutdown;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

// LimitedHttpServer below overrides a private virtual of the library and reads its protected
// members; neither is a promise, and both change between releases. It is written against
// 0.11 as Debian 12 packages it: another version must be checked against it before it builds.
#ifndef CPPHTTPLIB_VERSION
#error "genservice needs cpp-httplib 0.11.x, and this httplib.h does not say its version"
#endif
static_assert(std::string_view(CPPHTTPLIB_VERSION).starts_with("0.11."),
              "genservice's LimitedHttpServer subclasses internals of cpp-httplib 0.11.x "
              "(process_and_close_socket, process_request, svr_sock_, keep_alive_max_count_, "
              "write_timeout_sec_); check them against cpp-httplib " CPPHTTPLIB_VERSION);

// The HTTP server with the limits above applied to every connection.
class LimitedHttpServer final : public httplib::Server {
public:
    explicit LimitedHttpServer(ConnectionLimits limits);

    ~LimitedHttpServer() override;

    // Binds to address and port (0: a free port the system picks) and listens, with room for
    // many clients connecting at once. The port, or the reason in the system's words
    // ("Address already in use").
    Result<int> bindAndListen(const std::string& address, int port);

private:
    // Called on a worker for each accepted connection: it goes to the waiting room.
    bool process_and_close_socket(socket_t sock) override;
    // One request of a connection the waiting room handed over; the connection goes back to
    // the room for the next one, or ends.
    void serveRequest(ClientConnection connection);
    // Whether sock may be served; false once the server is stopping.
    bool track(socket_t sock);
    void untrack(socket_t sock);
    // Wakes every connection still waiting for its client, so that stopping is prompt.
    void endOpenConnections();

    ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::set<socket_t> m_open;
    bool m_stopping = false;
    // Made with the worker threads when the server starts to serve.
    std::unique_ptr<WaitingRoom> m_room;
    std::atomic<std::size_t> m_inWork {0};
};

} // namespace zr::genservice
