#include "genservice/genserverconnections.h"

#include "genservice/memoryreturn.h"
#include "genservice/socketcalls.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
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

// One connection's socket as the HTTP library reads it: first what the waiting room read
// ahead, then the socket, refusing to read past the request's deadline or its head and body
// budgets. It also notes the status of the answer written, so that the connection can end
// after a refusal whose body was left unread.
class LimitedStream final : public httplib::Stream {
public:
    LimitedStream(ClientConnection& connection, const ConnectionLimits& limits, std::chrono::seconds writeTimeout)
        : m_sock(connection.sock), m_buffer(std::move(connection.received)), m_deadline(connection.deadline),
          m_limits(limits), m_writeTimeout(writeTimeout)
    {
    }

    int answerStatus() const { return m_answerStatus; }

    // What the client sent beyond this request: the start of its next one.
    std::string takeUnread()
    {
        std::string unread = m_buffer.substr(m_at);
        m_buffer = {};
        m_at = 0;
        return unread;
    }

    bool is_readable() const override
    {
        return m_at < m_buffer.size() || waitForSocket(m_sock, SocketEvent::Readable, m_deadline - Clock::now());
    }

    bool is_writable() const override { return waitForSocket(m_sock, SocketEvent::Writable, m_writeTimeout); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (size == 0)
            return 0;
        if (m_at == m_buffer.size()) {
            if (const ssize_t got = fill(); got <= 0)
                return got;
        }
        std::size_t n = std::min(size, m_buffer.size() - m_at);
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
    // or when the deadline has passed. What was read ahead is all used by then.
    ssize_t fill()
    {
        if (!waitForSocket(m_sock, SocketEvent::Readable, m_deadline - Clock::now()))
            return -1;
        m_buffer.resize(kReadSize);
        const auto got = static_cast<ssize_t>(receiveSome(m_sock, m_buffer.data(), m_buffer.size()));
        m_buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        m_at = 0;
        return got;
    }

    static constexpr std::size_t kReadSize = 16 * 1024;

    socket_t m_sock;
    std::string m_buffer;
    std::size_t m_at = 0;
    Clock::time_point m_deadline;
    const ConnectionLimits& m_limits;
    std::chrono::seconds m_writeTimeout;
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
        auto* threads = new ConnectionThreads(m_limits.maxWorkerThreads, [this] { endOpenConnections(); });
        const WaitingRoomLimits roomLimits {m_limits.maxHeadBytes + m_limits.maxBodyReadBytes, m_limits.maxWaitingBytes};
        m_room = std::make_unique<WaitingRoom>(roomLimits, [this, threads](ClientConnection connection) {
            threads->enqueue([this, connection]() mutable { serveRequest(std::move(connection)); });
        });
        return threads;
    };
    set_socket_options(setListeningOptions);
}

LimitedHttpServer::~LimitedHttpServer() = default;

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
    ClientConnection connection;
    connection.sock = sock;
    connection.deadline = Clock::now() + m_limits.requestDeadline;
    connection.requestsLeft = std::max<std::size_t>(keep_alive_max_count_, 1);
    m_room->admit(std::move(connection));
    return true;
}

void LimitedHttpServer::serveRequest(ClientConnection connection)
{
    const socket_t sock = connection.sock;
    bool goesOn = false;
    ++m_inWork;
    if (track(sock)) {
        {
            const ServedSocket servedHere(sock);
            LimitedStream stream(connection, m_limits, std::chrono::seconds(write_timeout_sec_));
            bool closed = false;
            const bool served = process_request(stream, connection.requestsLeft == 1, closed, nullptr);
            // Keep-alive: the next request on the connection, until the client or the count
            // ends it, or an answer refused the request (its body may be partly unread).
            goesOn = served && !closed && stream.answerStatus() < 400 && connection.requestsLeft > 1;
            connection.received = stream.takeUnread();
        }
        untrack(sock);
    }
    if (goesOn) {
        --connection.requestsLeft;
        connection.deadline = Clock::now() + m_limits.requestDeadline;
        m_room->admit(std::move(connection));
    } else {
        shutDownSocket(sock);
        closeSocket(sock);
    }
    // The last request of a burst gives back what all of them freed.
    if (--m_inWork == 0)
        returnFreeMemory();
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
    // Connections that wait are closed first; those on a worker end at their next wait, and
    // go back to a stopped room, which closes them.
    if (m_room)
        m_room->stop();
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    for (const socket_t sock : m_open)
        shutDownSocket(sock);
}

} // namespace zr::genservice
