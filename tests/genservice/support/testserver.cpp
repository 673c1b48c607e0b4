/*
 * Runs a generation service on a thread of its own and gives a test two ways to talk to it: whole
 * HTTP requests through a client, and a bare socket for partial, late or abandoned ones. The
 * server binds before its thread starts, so the port is known when the constructor returns, and it
 * must be stopped before that thread can be joined. Log lines and their readers share one mutex.
 */
#include "tests/genservice/support/testserver.h"

#include <gtest/gtest.h>

#include "genservice/socketcalls.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <chrono>

namespace zr::genservice::test {

namespace {

Answer answerOf(const httplib::Result& result)
{
    if (!result)
        return {};
    return {result->status, result->get_header_value("Content-Type"), result->body};
}

} // namespace

TestServer::TestServer(ConnectionLimits limits, std::string token)
    : m_server(
          [this](std::string_view line) {
              // The service logs while the test may be calling log(), so both take this mutex. It
              // and m_log are declared before m_server and therefore outlive it.
              const std::lock_guard lock(m_logMutex);
              m_log += line;
          },
          limits)
{
    if (!token.empty())
        m_server.requireToken(std::move(token));
    // Port 0 lets the system choose a free port, so services running side by side do not collide.
    // After a failed bind m_port is -1 and the constructor still goes on.
    const auto port = m_server.bind("127.0.0.1", 0);
    EXPECT_TRUE(port) << "no free loopback port: " << (port ? "" : port.error());
    m_port = port.value_or(-1);
    m_thread = std::thread([this] { m_server.serve(); });
    // Waits at most 200 times 5 ms, one second, and then returns whether or not the service runs.
    for (int i = 0; i < 200 && !m_server.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TestServer::~TestServer()
{
    // serve() occupies the thread until the stop, and destroying a thread not yet joined would end
    // the process.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

Answer TestServer::post(const std::string& endpoint, const std::string& body)
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(30, 0);
    return answerOf(client.Post(("/zr540/" + endpoint).c_str(), body, "application/json"));
}

Answer TestServer::get(const std::string& path)
{
    httplib::Client client("127.0.0.1", m_port);
    return answerOf(client.Get(path.c_str()));
}

std::string TestServer::log() const
{
    const std::lock_guard lock(m_logMutex);
    return m_log;
}

RawConnection::RawConnection(int port)
{
    m_sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_sock != INVALID_SOCKET && ::connect(m_sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closeSocket(m_sock);
        m_sock = INVALID_SOCKET;
    }
}

RawConnection::~RawConnection()
{
    if (m_sock != INVALID_SOCKET)
        closeSocket(m_sock);
}

bool RawConnection::send(std::string_view bytes)
{
    // The system may take only part of the bytes at a time; what it took is cut off the front.
    while (!bytes.empty()) {
        const long long sent = sendSome(m_sock, bytes.data(), bytes.size());
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::sendAndLeave(std::string_view bytes)
{
#ifdef _WIN32
    // Winsock cannot hold the bytes back for the close; they and the FIN leave back to back.
    send(bytes);
    ::shutdown(m_sock, SD_SEND);
#else
    // Corked, the bytes wait in the queue until the close sends them with its FIN.
    const int on = 1;
    ::setsockopt(m_sock, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
    send(bytes);
#endif
    closeSocket(m_sock);
    // Keeps the destructor from closing the same descriptor again, which may by then belong to
    // another connection.
    m_sock = INVALID_SOCKET;
}

std::string RawConnection::receive(std::chrono::milliseconds wait)
{
    std::string received;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // The deadline is set once, so bytes that trickle in do not extend it: each wait gets only
        // the time left.
        if (!waitForSocket(m_sock, SocketEvent::Readable, until - std::chrono::steady_clock::now()))
            return received;
        char buffer[4096];
        const long long got = receiveSome(m_sock, buffer, sizeof buffer);
        if (got <= 0)
            return received;
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

bool RawConnection::closedByService(std::chrono::milliseconds wait)
{
    // An answer may come first; it is read and dropped.
    for (;;) {
        if (!waitForSocket(m_sock, SocketEvent::Readable, wait))
            return false;
        char buffer[4096];
        if (receiveSome(m_sock, buffer, sizeof buffer) <= 0)
            return true;
    }
}

} // namespace zr::genservice::test
