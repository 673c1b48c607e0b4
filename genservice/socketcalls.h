#pragma once
// The socket calls the service's connections are made of, each in this system's own form:
// POSIX sockets, or Winsock on Windows.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace zr::genservice {

enum class SocketEvent { Readable, Writable };

// Waits until sock is ready for the event or until the time is up; false when it is not ready.
bool waitForSocket(socket_t sock, SocketEvent event, std::chrono::steady_clock::duration wait);

// The bytes received: 0 when the peer has closed its side, -1 on an error.
long long receiveSome(socket_t sock, char* buffer, std::size_t size);
// The bytes sent, or -1; never a signal for a peer that has gone.
long long sendSome(socket_t sock, const char* bytes, std::size_t size);

// Waits until one of socks has something to read (bytes, its peer's close or an error) or
// the time is up; ready[i] tells which. False when none is ready.
bool waitForAnyReadable(const std::vector<socket_t>& socks, std::vector<char>& ready,
                        std::chrono::steady_clock::duration wait);

// A socket whose only use is to end a wait on it from another thread: a loopback datagram
// socket that sends to itself. INVALID_SOCKET when none can be made.
socket_t openWakeSocket();
void wakeUp(socket_t wakeSocket);
// Reads what wakeUp() sent, so that the next wait waits again.
void drainWakeSocket(socket_t wakeSocket);

// Lets the process hold as many connections as the system allows it (the soft limit of open
// files raised to the hard one), so that many idle clients do not use up the file handles.
void allowManyConnections();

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
