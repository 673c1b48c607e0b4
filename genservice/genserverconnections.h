#pragma once
// How the service reads its connections. Each connection gets a thread of its own, up to a
// bound, so clients that send slowly never hold up a valid request on another connection.
// Every request must arrive whole within a deadline, its head within a number of lines and
// bytes, and its body within a byte budget: past any of these, reading stops and the
// connection ends.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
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
    std::size_t maxConnectionThreads = 256;       // beyond this, connections wait their turn
};

// A thread for each connection, started when no idle one is left, up to a bound.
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

// The HTTP server with the limits above applied to every connection.
class LimitedHttpServer final : public httplib::Server {
public:
    explicit LimitedHttpServer(ConnectionLimits limits);

    // After binding: lets many clients connect at once. The library listens with a queue of
    // 5, so a burst of connections would wait for the client's second try, a second later.
    void widenListenQueue();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Whether sock may be served; false once the server is stopping.
    bool track(socket_t sock);
    void untrack(socket_t sock);
    // Wakes every connection still waiting for its client, so that stopping is prompt.
    void endOpenConnections();

    ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::set<socket_t> m_open;
    bool m_stopping = false;
};

} // namespace zr::genservice
