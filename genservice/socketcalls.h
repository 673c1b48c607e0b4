#pragma once
// The socket calls the service's connections are made of, each in this system's own form:
// POSIX sockets, or Winsock on Windows.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace zr::genservice {

enum class SocketEvent { Readable, Writable };

// Waits until sock is ready for the event or until the time is up; false when it is not ready.
bool waitForSocket(socket_t sock, SocketEvent event, std::chrono::steady_clock::duration wait);

// The bytes received: 0 when the peer has closed its side, -1 on an error.
long long receiveSome(socket_t sock, char* buffer, std::size_t size);
// The bytes sent, or -1; never a signal for a peer that has gone.
long long sendSome(socket_t sock, const char* bytes, std::size_t size);

// Whether the peer has closed its side of the connection or reset it, without waiting. Bytes
// it sent and that wait to be read do not count.
bool peerHasGone(socket_t sock);

// What a listening socket is set to: another program's connections on the port that still
// wait out their close do not keep it from listening, and no second server can listen on a
// port already served.
void setListeningOptions(socket_t sock);

// Ends both directions, waking a thread that waits on the socket; then closes it.
void shutDownSocket(socket_t sock);
void closeSocket(socket_t sock);

// The system's last socket error, cleared and read; its text in the system's words.
void clearSocketError();
int lastSocketError();
std::string socketErrorText(int code);

} // namespace zr::genservice
