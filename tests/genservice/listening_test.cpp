// Taking the port: a port another server still serves is refused with the system's reason,
// and one another server has just left is taken at once.
#include "genservice/genserver.h"
#include "genservice/socketcalls.h"
#include "tests/genservice/support/testserver.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cerrno>

namespace zr::genservice::test {
namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port on which another server, with address reuse set as servers set it, served one
// connection and closed it first, then ended: the connection waits out TIME_WAIT on it.
int portJustLeftByAnotherServer()
{
    const int yes = 1;
    const socket_t listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 1) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    const int port = ntohs(address.sin_port);
    const socket_t client = ::socket(AF_INET, SOCK_STREAM, 0);
    address = loopback(port);
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    closeSocket(::accept(listener, nullptr, nullptr));
    char byte;
    (void)::recv(client, &byte, 1, 0); // the server's close
    closeSocket(client);
    closeSocket(listener);
    return port;
}

TEST(Listening, APortAnotherServerServesIsRefusedWithTheSystemsReason)
{
    TestServer running;
    GenServer second(nullptr);
    const auto bound = second.bind("127.0.0.1", running.port());
    ASSERT_FALSE(bound) << "a second server listens on port " << running.port();
#ifdef _WIN32
    EXPECT_EQ(bound.error(), socketErrorText(WSAEADDRINUSE));
#else
    EXPECT_EQ(bound.error(), "Address already in use");
#endif
    EXPECT_EQ(running.post("queryHeaderFile", "{}").status, 400);
}

TEST(Listening, APortAnotherServerHasJustLeftIsTakenAtOnce)
{
    const int port = portJustLeftByAnotherServer();
    ASSERT_GT(port, 0);
#ifndef _WIN32
    // Without address reuse the port is still taken (Windows frees it for a listener anyway).
    const int plain = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    EXPECT_NE(::bind(plain, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(errno, EADDRINUSE);
    ::close(plain);
#endif

    GenServer server(nullptr);
    const auto bound = server.bind("127.0.0.1", port);
    ASSERT_TRUE(bound) << bound.error();
    EXPECT_EQ(*bound, port);
}

} // namespace
} // namespace zr::genservice::test
