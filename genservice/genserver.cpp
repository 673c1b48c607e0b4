#include "genserver.h"

#include "errorcomment.h"
#include "headerwriter.h"
#include "projectarchive.h"
#include "requestparser.h"
#include "wireprotocol.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <fmt/format.h>
#include <optional>

namespace zr::genservice {

namespace {

using generator::parseGenerationRequest;
using generator::projectArchiveOf;
using generator::writeHeader;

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

} // namespace

GenServer::GenServer(LogSink log, ConnectionLimits limits) : m_server(limits), m_log(std::move(log))
{
    m_server.set_payload_max_length(kMaxRequestBytes);
    // Answers go out at once: with Nagle's algorithm a keep-alive client waits for the
    // delayed acknowledgement of the headers before the body follows.
    m_server.set_tcp_nodelay(true);

    m_server.Post(pathOf(kQueryHeaderFile), [](const httplib::Request& request, httplib::Response& response,
                                                const httplib::ContentReader& reader) {
        guarded(response, [&] {
            const auto body = readBody(request, response, reader);
            if (!body)
                return;
            const auto settings = parseGenerationRequest(*body);
            if (!settings)
                return reject(response, 400, "zr540-gen-service: request rejected", settings.error());
            response.set_content(writeHeader(*settings), kTextType);
        });
    });

    m_server.Post(pathOf(kDownloadKeilProject), [](const httplib::Request& request, httplib::Response& response,
                                                   const httplib::ContentReader& reader) {
        guarded(response, [&] {
            const auto body = readBody(request, response, reader);
            if (!body)
                return;
            const auto settings = parseGenerationRequest(*body);
            if (!settings)
                return reject(response, 400, "zr540-gen-service: request rejected", settings.error());
            const auto archive = projectArchiveOf(*settings);
            if (!archive)
                return reject(response, 500, "zr540-gen-service: cannot pack the project", archive.error());
            response.set_content(*archive, kZipType);
        });
    });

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
            problem = fmt::format("no endpoint {} {}; use POST {} or POST {}", request.method, request.path,
                                  pathOf(kQueryHeaderFile), pathOf(kDownloadKeilProject));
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

bool GenServer::bind(const std::string& address, int port)
{
    if (!m_server.bind_to_port(address, port))
        return false;
    m_server.widenListenQueue();
    return true;
}

int GenServer::bindToAnyPort(const std::string& address)
{
    const int port = m_server.bind_to_any_port(address);
    if (port > 0)
        m_server.widenListenQueue();
    return port;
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
    gmtime_r(&now, &utc);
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
