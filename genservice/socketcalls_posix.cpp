#include "genservice/socketcalls.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace zr::genservice {

bool waitForSocket(socket_t sock, SocketEvent event, std::chrono::steady_clock::duration wait)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    if (ms <= 0)
        return false;
    pollfd entry {sock, static_cast<short>(event == SocketEvent::Readable ? POLLIN : POLLOUT), 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(ms, 60'000)));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

long long receiveSome(socket_t sock, char* buffer, std::size_t size)
{
    ssize_t got;
    do {
        got = ::recv(sock, buffer, size, 0);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : got;
}

long long sendSome(socket_t sock, const char* bytes, std::size_t size)
{
    return ::send(sock, bytes, size, MSG_NOSIGNAL);
}

bool waitForAnyReadable(const std::vector<socket_t>& socks, std::vector<char>& ready,
                        std::chrono::steady_clock::duration wait)
{
    const auto ms = std::max<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count(), 0);
    std::vector<pollfd> entries(socks.size());
    for (std::size_t i = 0; i < socks.size(); ++i)
        entries[i] = {socks[i], POLLIN, 0};
    int count;
    do {
        count = ::poll(entries.data(), entries.size(), static_cast<int>(std::min<long long>(ms, 60'000)));
    } while (count < 0 && errno == EINTR);
    ready.assign(socks.size(), 0);
    for (std::size_t i = 0; count > 0 && i < socks.size(); ++i)
        ready[i] = (entries[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    return count > 0;
}

socket_t openWakeSocket()
{
    const socket_t sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return INVALID_SOCKET;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::connect(sock, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(sock);
        return INVALID_SOCKET;
    }
    return sock;
}

void wakeUp(socket_t wakeSocket)
{
    const char byte = 1;
    ::send(wakeSocket, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void drainWakeSocket(socket_t wakeSocket)
{
    char bytes[64];
    while (::recv(wakeSocket, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
}

void allowManyConnections()
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

bool peerHasGone(socket_t sock)
{
    pollfd entry {sock, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// SO_REUSEADDR lets a server listen while connections of an earlier one wait out TIME_WAIT.
// The library's own choice, SO_REUSEPORT, lets a second server listen on a port already
// served, and the two would share its requests unnoticed; it is not set.
void setListeningOptions(socket_t sock)
{
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void shutDownSocket(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
}

void closeSocket(socket_t sock)
{
    ::close(sock);
}

void clearSocketError()
{
    errno = 0;
}

int lastSocketError()
{
    return errno;
}

std::string socketErrorText(int code)
{
    return std::system_category().message(code);
}

} // namespace zr::genservice
