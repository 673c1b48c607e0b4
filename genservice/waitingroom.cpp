#include "genservice/waitingroom.h"

#include "genservice/socketcalls.h"

#include <algorithm>

namespace zr::genservice {

namespace {

using Clock = std::chrono::steady_clock;

// How long the room sleeps when no connection has a deadline; a wake-up ends it sooner.
constexpr std::chrono::seconds kLongestWait {60};
// Without a wake socket, the room looks for newcomers this often.
constexpr std::chrono::milliseconds kPollingWait {20};
constexpr std::size_t kReadSize = 64 * 1024;

} // namespace

WaitingRoom::WaitingRoom(WaitingRoomLimits limits, Handover handOver)
    : m_limits(limits), m_handOver(std::move(handOver)), m_wake(openWakeSocket())
{
    m_thread = std::thread([this] { run(); });
}

WaitingRoom::~WaitingRoom()
{
    stop();
    if (m_wake != INVALID_SOCKET)
        closeSocket(m_wake);
}

void WaitingRoom::admit(ClientConnection connection)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_arrivals.push_back(std::move(connection));
            connection.sock = INVALID_SOCKET;
        }
    }
    if (connection.sock != INVALID_SOCKET) {
        shutDownSocket(connection.sock);
        closeSocket(connection.sock);
        return;
    }
    if (m_wake != INVALID_SOCKET)
        wakeUp(m_wake);
}

void WaitingRoom::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    if (m_wake != INVALID_SOCKET)
        wakeUp(m_wake);
    if (m_thread.joinable())
        m_thread.join();
}

void WaitingRoom::run()
{
    std::vector<socket_t> socks;
    std::vector<char> ready;
    std::vector<char> scratch(kReadSize);
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            for (ClientConnection& arrival : m_arrivals) {
                m_bytesInAll += arrival.received.size();
                m_waiting.push_back({std::move(arrival), {}});
            }
            m_arrivals.clear();
            if (m_stopping) {
                for (Waiting& waiting : m_waiting) {
                    shutDownSocket(waiting.connection.sock);
                    closeSocket(waiting.connection.sock);
                }
                m_waiting.clear();
                return;
            }
        }

        // Bytes that came with a connection (a request pipelined behind the last) may already
        // make a whole request; the others wait for their clients or their deadline.
        std::vector<char> handOver(m_waiting.size(), 0);
        Clock::time_point nextDeadline = Clock::now() + kLongestWait;
        socks.assign(1, m_wake);
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            Waiting& waiting = m_waiting[i];
            if (!waiting.connection.received.empty() && waiting.framing.isWhole(waiting.connection.received))
                handOver[i] = 1;
            nextDeadline = std::min(nextDeadline, waiting.connection.deadline);
            socks.push_back(waiting.connection.sock);
        }
        Clock::duration wait = nextDeadline - Clock::now();
        if (m_wake == INVALID_SOCKET)
            wait = std::min<Clock::duration>(wait, kPollingWait);
        if (std::find(handOver.begin(), handOver.end(), 1) != handOver.end())
            wait = Clock::duration::zero();
        waitForAnyReadable(socks, ready, wait);
        if (m_wake != INVALID_SOCKET && ready[0])
            drainWakeSocket(m_wake);

        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            if (!handOver[i] && ready[i + 1])
                handOver[i] = readFrom(m_waiting[i], scratch);
            // Past its deadline the request goes on as it is; the worker's read finds the time
            // up and ends the connection, as it would have ended it itself.
            if (now >= m_waiting[i].connection.deadline)
                handOver[i] = 1;
        }

        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            if (handOver[i]) {
                m_bytesInAll -= m_waiting[i].connection.received.size();
                m_handOver(std::move(m_waiting[i].connection));
            } else {
                if (kept != i)
                    m_waiting[kept] = std::move(m_waiting[i]);
                ++kept;
            }
        }
        m_waiting.resize(kept);
    }
}

bool WaitingRoom::readFrom(Waiting& waiting, std::vector<char>& scratch)
{
    std::string& received = waiting.connection.received;
    const std::size_t room = m_limits.maxBytesPerConnection - std::min(m_limits.maxBytesPerConnection, received.size());
    const long long got = receiveSome(waiting.connection.sock, scratch.data(), std::min(scratch.size(), room));
    // Closed or failed: the worker reads the same end and answers or ends as the library does.
    if (got <= 0)
        return true;
    received.append(scratch.data(), static_cast<std::size_t>(got));
    m_bytesInAll += static_cast<std::size_t>(got);
    if (received.size() >= m_limits.maxBytesPerConnection || m_bytesInAll >= m_limits.maxBytesInAll)
        return true;
    return waiting.framing.isWhole(received);
}

} // namespace zr::genservice
