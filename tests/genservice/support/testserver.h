#pragma once
// A generation service on an ephemeral loopback port for the length of one test.
#include "genservice/genserver.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zr::genservice::test {

struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
};

class TestServer final {
public:
    // A token not empty: the service requires it.
    explicit TestServer(ConnectionLimits limits = {}, std::string token = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return m_port; }
    // POSTs `body` as application/json to /zr540/<endpoint>; status 0 when no answer came.
    Answer post(const std::string& endpoint, const std::string& body);
    Answer get(const std::string& path);
    // The log written so far (one line per request).
    std::string log() const;

private:
    mutable std::mutex m_logMutex;
    std::string m_log;
    GenServer m_server;
    int m_port = -1;
    std::thread m_thread;
};

// A bare TCP connection to the service, for clients that do not behave like a browser.
class RawConnection final {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_sock != INVALID_SOCKET; }
    // Sends all of bytes; false once the service has closed or reset the connection.
    bool send(std::string_view bytes);
    // Sends bytes and closes the connection with them: the service finds the close together
    // with the last byte, as from a client that gives up the moment its request is out.
    void sendAndLeave(std::string_view bytes);
    // Everything that arrives until the service closes the connection or `wait` has passed.
    std::string receive(std::chrono::milliseconds wait);
    // Whether the service has closed the connection (after any answer), waiting up to `wait`
    // for each thing to arrive.
    bool closedByService(std::chrono::milliseconds wait);

private:
    socket_t m_sock = INVALID_SOCKET;
};

} // namespace zr::genservice::test
