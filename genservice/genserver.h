#pragma once
// The HTTP front of the service: the three generation endpoints under /zr540/, a "hello"
// endpoint that does no work (the benchmark's ceiling), one log line per request.
#include "genservice/genserverconnections.h"
#include "base/result.h"

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace zr::genservice {

// Bodies above this are refused: before they are read when their length is declared, as soon
// as they pass it when they come in chunks.
inline constexpr std::size_t kMaxRequestBytes = 1024 * 1024;

// Receives the log lines, one call per request, never two at once.
using LogSink = std::function<void(std::string_view line)>;

// What the process that serves is set to before it serves: many connections may be open at
// once, and large blocks are given back to the system as soon as they are freed.
void prepareServiceProcess();

class GenServer final {
public:
    explicit GenServer(LogSink log, ConnectionLimits limits = {});

    // From now on every request but the health check must carry this token as
    // "Authorization: Bearer TOKEN", or is refused with 401.
    void requireToken(std::string token);

    // Binds without serving yet; port 0 takes a free port the system picks. The port, or why
    // the address or port cannot be taken, in the system's words.
    Result<int> bind(const std::string& address, int port);
    // Serves on the bound socket until stop(); false when serving failed.
    bool serve();
    void stop();
    bool isRunning() const { return m_server.is_running(); }

private:
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    LimitedHttpServer m_server;
    std::string m_token;
    LogSink m_log;
    std::mutex m_logMutex;
};

} // namespace zr::genservice
