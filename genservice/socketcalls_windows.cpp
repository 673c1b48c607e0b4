#include "genservice/socketcalls.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <climits>

namespace zr::genservice {

bool waitForSocket(socket_t sock, SocketEvent event, std::chrono::steady_clock::duration wait)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    if (ms <= 0)
        return false;
    WSAPOLLFD entry {sock, static_cast<SHORT>(event == SocketEvent::Readable ? POLLRDNORM : POLLWRNORM), 0};
    return WSAPoll(&entry, 1, static_cast<INT>(std::min<long long>(ms, 60'000))) > 0;
}

long long receiveSome(socket_t sock, char* buffer, std::size_t size)
{
    const int got = ::recv(sock, buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
    return got == SOCKET_ERROR ? -1 : got;
}

long long sendSome(socket_t sock, const char* bytes, std::size_t size)
{
    const int sent = ::send(sock, bytes, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
    return sent == SOCKET_ERROR ? -1 : sent;
}

bool waitForAnyReadable(const std::vector<socket_t>& socks, std::vector<char>& ready,
                        std::chrono::steady_clock::duration wait)
{
    const auto ms = std::max<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count(), 0);
    std::vector<WSAPOLLFD> entries(socks.size());
    for (std::size_t i = 0; i < socks.size(); ++i)
        entries[i] = {socks[i], POLLRDNORM, 0};
    const int count = WSAPoll(entries.data(), static_cast<ULONG>(entries.size()),
                              static_cast<INT>(std::min<long long>(ms, 60'000)));
    ready.assign(socks.size(), 0);
    for (std::size_t i = 0; count > 0 && i < socks.size(); ++i)
        ready[i] = (entries[i].revents & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)) != 0;
    return count > 0;
}

socket_t openWakeSocket()
{
    const socket_t sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (sock == INVALID_SOCKET)
        return INVALID_SOCKET;
    u_long nonBlocking = 1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (::ioctlsocket(sock, FIONBIO, &nonBlocking) != 0
        || ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::connect(sock, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::closesocket(sock);
        return INVALID_SOCKET;
    }
    return sock;
}

void wakeUp(socket_t wakeSocket)
{
    const char byte = 1;
    ::send(wakeSocket, &byte, 1, 0);
}

void drainWakeSocket(socket_t wakeSocket)
{
    char bytes[64];
    while (::recv(wakeSocket, bytes, sizeof bytes, 0) > 0) {
    }
}

// Winsock sockets are not counted against a limit of open files.
void allowManyConnections()
{
}

// Winsock has no POLLRDHUP: a readable socket whose next byte cannot be peeked has been
// closed (0) or reset (an error) by its peer.
bool peerHasGone(socket_t sock)
{
    WSAPOLLFD entry {sock, POLLRDNORM, 0};
    if (WSAPoll(&entry, 1, 0) <= 0)
        return false;
    if (entry.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    char byte;
    const int peeked = ::recv(sock, &byte, 1, MSG_PEEK);
    return peeked == 0 || (peeked == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK);
}

// On Windows SO_REUSEADDR would let a second server take a port already served; the
// exclusive use refuses it, and a port whose connections wait out TIME_WAIT is free anyway.
void setListeningOptions(socket_t sock)
{
    const BOOL yes = TRUE;
    ::setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

void shutDownSocket(socket_t sock)
{
    ::shutdown(sock, SD_BOTH);
}

void closeSocket(socket_t sock)
{
    ::closesocket(sock);
}

void clearSocketError()
{
    WSASetLastError(0);
}

int lastSocketError()
{
    return WSAGetLastError();
}

std::string socketErrorText(int code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&text), 0,
                                        nullptr);
    std::string message;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        message.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes, nullptr, nullptr);
    }
    LocalFree(text);
    // The system's sentence ends in a full stop and a line break; a message goes on after it.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "socket error " + std::to_string(code) : message;
}

} // namespace zr::genservice
