#include "genservice/genserverconnections.h"

#include "genservice/socketcalls.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zr::genservice {

namespace {

using Clock = std::chrono::steady_clock;

// The connection this thread serves, for servedClientHasGone().
thread_local socket_t t_servedSocket = INVALID_SOCKET;

// Marks sock as the one this thread serves for as long as it lives.
class ServedSocket final {
public:
    explicit ServedSocket(socket_t sock) { t_servedSocket = sock; }
    ~ServedSocket() { t_servedSocket = INVALID_SOCKET; }
    ServedSocket(const ServedSocket&) = delete;
    ServedSocket& operator=(const ServedSocket&) = delete;
};

void addressOf(socket_t sock, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    const int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                         : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    std::array<char, NI_MAXHOST> host {};
    std::array<char, NI_MAXSERV> service {};
    if (got != 0 || ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(),
                                  service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host.data();
    port = std::atoi(service.data());
}

// One connection's socket as the HTTP library reads it: buffered, and refusing to read past
// the request's deadline or its head and body budgets. It also notes the status of the
// answer written, so that the connection can end after a refusal whose body was left unread.
class LimitedStream final : public httplib::Stream {
public:
    LimitedStream(socket_t sock, const ConnectionLimits& limits, std::chrono::seconds writeTimeout)
        : m_sock(sock), m_limits(limits), m_writeTimeout(writeTimeout)
    {
    }

    void beginRequest()
    {
        m_deadline = Clock::now() + m_limits.requestDeadline;
        m_inHead = true;
        m_headLines = 0;
        m_headBytes = 0;
        m_lineLength = 0;
        m_bodyBytes = 0;
        m_answerStatus = 0;
    }

    int answerStatus() const { return m_answerStatus; }

    bool is_readable() const override
    {
        return m_at < m_end || waitForSocket(m_sock, SocketEvent::Readable, m_deadline - Clock::now());
    }

    bool is_writable() const override { return waitForSocket(m_sock, SocketEvent::Writable, m_writeTimeout); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (size == 0)
            return 0;
        if (m_at == m_end) {
            if (const ssize_t got = fill(); got <= 0)
                return got;
        }
        std::size_t n = std::min(size, m_end - m_at);
        if (m_inHead) {
            // The head is handed out a byte at a time by the library, so it is followed here
            // byte by byte: lines are counted and its end found.
            n = 1;
            if (++m_headBytes > m_limits.maxHeadBytes)
                return -1;
            const char byte = m_buffer[m_at];
            if (byte == '\n') {
                if (++m_headLines > m_limits.maxHeaderLines)
                    return -1;
                m_inHead = m_lineLength > 0;
                m_lineLength = 0;
            } else if (byte != '\r') {
                ++m_lineLength;
            }
        } else {
            if (m_bodyBytes >= m_limits.maxBodyReadBytes)
                return -1;
            n = std::min(n, m_limits.maxBodyReadBytes - m_bodyBytes);
            m_bodyBytes += n;
        }
        std::memcpy(ptr, m_buffer.data() + m_at, n);
        m_at += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        const std::string_view text(ptr, size);
        if (text.starts_with("HTTP/1.") && text.size() >= 12)
            m_answerStatus = std::atoi(std::string(text.substr(9, 3)).c_str());
        if (!waitForSocket(m_sock, SocketEvent::Writable, m_writeTimeout))
            return -1;
        return static_cast<ssize_t>(sendSome(m_sock, ptr, size));
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_sock, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_sock, false, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    // The number of bytes received: 0 when the client has closed its side, -1 on an error
    // or when the deadline has passed.
    ssize_t fill()
    {
        if (!waitForSocket(m_sock, SocketEvent::Readable, m_deadline - Clock::now()))
            return -1;
        const auto got = static_cast<ssize_t>(receiveSome(m_sock, m_buffer.data(), m_buffer.size()));
        if (got > 0) {
            m_at = 0;
            m_end = static_cast<std::size_t>(got);
        }
        return got;
    }

    socket_t m_sock;
    const ConnectionLimits& m_limits;
    std::chrono::seconds m_writeTimeout;
    std::array<char, 16 * 1024> m_buffer {};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    Clock::time_point m_deadline;
    bool m_inHead = true;
    std::size_t m_headLines = 0;
    std::size_t m_headBytes = 0;
    std::size_t m_lineLength = 0;
    std::size_t m_bodyBytes = 0;
    int m_answerStatus = 0;
};

} // namespace

bool servedClientHasGone()
{
    const socket_t sock = t_servedSocket;
    return sock != INVALID_SOCKET && peerHasGone(sock);
}

ConnectionThreads::ConnectionThreads(std::size_t maxThreads, std::function<void()> beforeShutdown)
    : m_maxThreads(std::max<std::size_t>(maxThreads, 1)), m_beforeShutdown(std::move(beforeShutdown))
{
}

ConnectionThreads::~ConnectionThreads()
{
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    if (m_jobs.size() > m_idle && m_threads.size() < m_maxThreads)
        m_threads.emplace_back([this] { run(); });
    else
        m_wake.notify_one();
}

void ConnectionThreads::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
    }
    if (m_beforeShutdown)
        m_beforeShutdown();
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ConnectionThreads::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        --m_idle;
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

LimitedHttpServer::LimitedHttpServer(ConnectionLimits limits) : m_limits(limits)
{
    new_task_queue = [this] {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = false;
        }
        return new ConnectionThreads(m_limits.maxConnectionThreads, [this] { endOpenConnections(); });
    };
    set_socket_options(setListeningOptions);
}

Result<int> LimitedHttpServer::bindAndListen(const std::string& address, int port)
{
    // The library keeps the reason to itself; the system's last socket error still holds
    // it, since nothing the library does after the failed bind or listen sets it. Zero is
    // left when the address cannot be resolved, which sets none.
    clearSocketError();
    const int bound = port == 0 ? bind_to_any_port(address) : (bind_to_port(address, port) ? port : -1);
    if (bound < 0) {
        const int reason = lastSocketError();
        return Error(reason != 0 ? socketErrorText(reason) : std::string("the address cannot be resolved"));
    }
    // The library listens with a queue of 5, so a burst of connections would wait for the
    // client's second try, a second later. Listening again on a listening socket changes only
    // the length of its queue.
    ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

bool LimitedHttpServer::process_and_close_socket(socket_t sock)
{
    bool served = false;
    if (track(sock)) {
        const ServedSocket servedHere(sock);
        LimitedStream stream(sock, m_limits, std::chrono::seconds(write_timeout_sec_));
        // Keep-alive: the next request on the connection, until the client or the count ends
        // it, or an answer refused the request (its body may be partly unread).
        for (std::size_t left = std::max<std::size_t>(keep_alive_max_count_, 1); left > 0; --left) {
            stream.beginRequest();
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed || stream.answerStatus() >= 400)
                break;
        }
        untrack(sock);
    }
    shutDownSocket(sock);
    closeSocket(sock);
    return served;
}

bool LimitedHttpServer::track(socket_t sock)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    m_open.insert(sock);
    return true;
}

void LimitedHttpServer::untrack(socket_t sock)
{
    const std::lock_guard lock(m_mutex);
    m_open.erase(sock);
}

void LimitedHttpServer::endOpenConnections()
{
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    for (const socket_t sock : m_open)
        shutDownSocket(sock);
}

} // namespace zr::genservice
