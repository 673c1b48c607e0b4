#include "genservice/genserver.h"

#include "genservice/errorcomment.h"
#include "genservice/memoryreturn.h"
#include "genservice/socketcalls.h"
#include "genservice/tokenfile.h"
#include "generator/headerwriter.h"
#include "generator/projectarchive.h"
#include "generator/requestparser.h"
#include "base/wireprotocol.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <exception>
#include <fmt/format.h>
#include <optional>

namespace zr::genservice {

namespace {

using generator::parseGenerationRequest;
using generator::projectArchiveOf;
using generator::ProjectFormat;
using generator::writeHeader;

using Clock = std::chrono::steady_clock;

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kZipType = "application/zip";

void reject(httplib::Response& response, int status, std::string_view title, std::string_view lines)
{
    response.status = status;
    response.set_content(asCComment(title, lines), kTextType);
}

// A handler that cannot let anything escape: a failure becomes a 500 answer.
template <typename Work>
void guarded(httplib::Response& response, Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        reject(response, 500, "zr540-gen-service: internal error", error.what());
    } catch (...) {
        reject(response, 500, "zr540-gen-service: internal error", "unknown failure");
    }
}

// An endpoint's path: the service's prefix followed directly by its name.
std::string pathOf(std::string_view endpoint)
{
    return fmt::format("{}{}", kServicePathPrefix, endpoint);
}

std::string tooLargeText()
{
    return fmt::format("request body: larger than {} bytes", kMaxRequestBytes);
}

// The body, counted as it arrives, so that the limit holds for a chunked body as well as
// for a declared length; nothing (and the answer made) when it is over the limit or cannot
// be read. The body is kept in the request, where the log line looks for its size.
std::optional<std::string_view> readBody(const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& reader)
{
    // The library hands handlers that read for themselves a request it owns and does not
    // fill; storing the body there is what it would have done itself.
    std::string& body = const_cast<httplib::Request&>(request).body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        if (body.size() + length > kMaxRequestBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    if (tooLarge || response.status == 413) {
        reject(response, 413, "zr540-gen-service: request refused", tooLargeText());
        return std::nullopt;
    }
    if (!read) {
        reject(response, 400, "zr540-gen-service: request refused", "request body: cannot be read");
        return std::nullopt;
    }
    return body;
}

// The token of an "Authorization: Bearer TOKEN" header; the scheme's name in any case.
std::optional<std::string_view> bearerTokenOf(std::string_view header)
{
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i])
            return std::nullopt;
    }
    return header.substr(scheme.size());
}

// A generation endpoint: its name, and what it makes of checked settings.
struct Endpoint {
    const char* name;
    const char* contentType;
    // The title of the 500 answered when generate fails.
    std::string_view failureTitle;
    Result<std::string> (*generate)(const generator::RadioSettings& settings);
};

const Endpoint kEndpoints[] = {
    {kQueryHeaderFile, kTextType, "zr540-gen-service: internal error",
     [](const generator::RadioSettings& settings) -> Result<std::string> { return writeHeader(settings); }},
    {kDownloadKeilProject, kZipType, "zr540-gen-service: cannot pack the project",
     [](const generator::RadioSettings& settings) { return projectArchiveOf(settings, ProjectFormat::Keil); }},
    {kDownloadCMakeProject, kZipType, "zr540-gen-service: cannot pack the project",
     [](const generator::RadioSettings& settings) { return projectArchiveOf(settings, ProjectFormat::CMake); }},
};

// Tells when the work on a request should stop: its client has gone or its time is up.
class WorkWatch {
public:
    explicit WorkWatch(std::chrono::milliseconds allowed) : m_allowed(allowed), m_until(Clock::now() + allowed) {}

    bool shouldStop() const { return timeIsUp() || servedClientHasGone(); }

    // The answer of a request whose work stopped. A client that has gone reads no answer;
    // the log line shows 499, as "the client closed the request" is commonly logged.
    void answerStopped(httplib::Response& response) const
    {
        if (timeIsUp())
            return reject(response, 503, "zr540-gen-service: request stopped",
                          fmt::format("request: not answered within {} ms; try again", m_allowed.count()));
        reject(response, 499, "zr540-gen-service: request stopped", "request: the client has gone");
    }

private:
    bool timeIsUp() const { return Clock::now() >= m_until; }

    std::chrono::milliseconds m_allowed;
    Clock::time_point m_until;
};

// The course of every generation request: read the body, parse it, refuse it naming each
// problem, or answer what the endpoint generates. The work stops at the first step that
// finds the client gone or the time up; parsing, the only step that grows with the body,
// also asks while it reads.
void serveGeneration(const Endpoint& endpoint, std::chrono::milliseconds workDeadline,
                     const httplib::Request& request, httplib::Response& response,
                     const httplib::ContentReader& reader)
{
    const auto body = readBody(request, response, reader);
    if (!body)
        return;
    const WorkWatch watch(workDeadline);
    if (watch.shouldStop())
        return watch.answerStopped(response);
    const auto settings = parseGenerationRequest(*body, [&watch] { return watch.shouldStop(); });
    if (watch.shouldStop())
        return watch.answerStopped(response);
    if (!settings)
        return reject(response, 400, "zr540-gen-service: request rejected", settings.error());
    const auto answer = endpoint.generate(*settings);
    if (watch.shouldStop())
        return watch.answerStopped(response);
    if (!answer)
        return reject(response, 500, endpoint.failureTitle, answer.error());
    response.set_content(*answer, endpoint.contentType);
}

} // namespace

void prepareServiceProcess()
{
    allowManyConnections();
    keepLargeBlocksApart();
}

GenServer::GenServer(LogSink log, ConnectionLimits limits) : m_server(limits), m_log(std::move(log))
{
    m_server.set_payload_max_length(kMaxRequestBytes);
    // Answers go out at once: with Nagle's algorithm a keep-alive client waits for the
    // delayed acknowledgement of the headers before the body follows.
    m_server.set_tcp_nodelay(true);

    for (const Endpoint& endpoint : kEndpoints) {
        m_server.Post(pathOf(endpoint.name), [&endpoint, deadline = limits.workDeadline](
                                                 const httplib::Request& request, httplib::Response& response,
                                                 const httplib::ContentReader& reader) {
            guarded(response, [&] { serveGeneration(endpoint, deadline, request, response, reader); });
        });
    }

    m_server.Get(pathOf("hello"), [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello\n", kTextType);
    });

    // Answers the library makes itself (unknown path, body too large, bad HTTP) get a
    // readable text too; answers that already carry one are left alone.
    m_server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        std::string problem;
        switch (response.status) {
        case 404:
            problem = fmt::format("no endpoint {} {}; use POST {}, POST {} or POST {}", request.method,
                                  request.path, pathOf(kQueryHeaderFile), pathOf(kDownloadKeilProject),
                                  pathOf(kDownloadCMakeProject));
            break;
        case 413:
            problem = tooLargeText();
            break;
        default:
            problem = fmt::format("HTTP status {}", response.status);
            break;
        }
        reject(response, response.status, "zr540-gen-service: request refused", problem);
        return httplib::Server::HandlerResponse::Handled;
    }));

    m_server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        reject(response, 500, "zr540-gen-service: internal error", "unexpected failure");
    });

    m_server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });
}

void GenServer::requireToken(std::string token)
{
    m_token = std::move(token);
    // Before any handler, and so before any body is read: a client without the token gets
    // no work done and no byte of its body looked at. The health check stays open for the
    // monitoring that cannot hold the token.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" && request.path == pathOf("hello"))
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string& offered = request.get_header_value("Authorization");
        if (const auto token = bearerTokenOf(offered); token && isSameToken(*token, m_token))
            return httplib::Server::HandlerResponse::Unhandled;
        reject(response, 401, "zr540-gen-service: request refused",
               offered.empty() ? "authorization: this service requires a token (Authorization: Bearer TOKEN)"
                               : "authorization: the token is not the one this service requires");
        response.set_header("WWW-Authenticate", "Bearer realm=\"zr540-gen-service\"");
        return httplib::Server::HandlerResponse::Handled;
    });
}

Result<int> GenServer::bind(const std::string& address, int port)
{
    return m_server.bindAndListen(address, port);
}

bool GenServer::serve()
{
    return m_server.listen_after_bind();
}

void GenServer::stop()
{
    m_server.stop();
}

void GenServer::logRequest(const httplib::Request& request, const httplib::Response& response)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc {};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string line = fmt::format("{} {} {} {} {} in={} out={}\n", stamp, request.remote_addr,
                                         request.method, request.path, response.status, request.body.size(),
                                         response.body.size());
    const std::lock_guard lock(m_logMutex);
    if (m_log)
        m_log(line);
}

} // namespace zr::genservice
