#pragma once
// The generation service as the exports see it: one HTTP client of the host's scoped HTTP
// service for the whole run, made on the first request. Every request is a POST of the
// compact JSON request with a time limit for the whole exchange. An answer with a status
// outside 2xx is a failure whose text names the status and the service's explanation; a
// 2xx body is the answer, passed on unchanged. An exchange that fails on the network (the
// connection refused or cut, no answer in time) adds to the system's reason what to do: the
// service at the tool's address does not answer, and what starts it. A request to a loopback
// address that finds nothing listening asks the service starter, where there is one, to start
// the service, and is sent once more when the service answers. A service that wants a token
// gets it as "Authorization: Bearer TOKEN", read from the token file.
#include "host/hostcalls.h"
#include "base/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace zr::host {
class CommandChannel;
class ServiceStarter;
}

namespace zr::flows {

// 60000 seconds: long enough for the service to build a whole project.
inline constexpr double kRequestTimeoutMs = 60000.0 * 1000.0;

// Why a request to the generation service failed: the reason, and whether the service gave no
// answer at all (no HTTP status: refused, timed out, cut off, no client to send with).
struct ServiceFailure {
    std::string reason;
    bool unanswered = false;
};

template <typename T>
using ServiceResult = std::expected<T, ServiceFailure>;

class GenerationClient final : public QObject {
    Q_OBJECT
public:
    // `baseUrl` is followed directly by the endpoint's name. `starter` may be null: nothing
    // is started then.
    explicit GenerationClient(host::CommandChannel& channel, QString baseUrl = {}, host::ServiceStarter* starter = nullptr,
                              QObject* parent = nullptr);

    QString baseUrl() const { return m_baseUrl; }
    // From now on the requests go to `baseUrl` (empty: the built-in service), each with the
    // token that `tokenFile` holds (none when empty), read when the request is made. Only the
    // built-in service is ever started.
    void useService(const QString& baseUrl, const QString& tokenFile);
    QString urlOf(const char* endpoint) const { return m_baseUrl + QString::fromLatin1(endpoint); }

    // `done` runs once on the GUI thread, unless `context` is gone by then.
    void queryHeaderFile(const QByteArray& requestJson, QObject* context,
                         std::function<void(const ServiceResult<QString>&)> done);
    void downloadKeilProject(const QByteArray& requestJson, QObject* context,
                             std::function<void(const ServiceResult<QByteArray>&)> done);
    // Makes the client and connects it to the service ahead of the first request, so that
    // the first export does not wait for either. Failures are left to the requests.
    void connectAhead();

private:
    using Sent = host::Done<host::HttpAnswer>;
    void post(const char* endpoint, const QByteArray& requestJson, bool wantsText, const QJsonObject& headers,
              QObject* context, Sent sent);
    // Runs `ready` with the client id, making the client first when there is none yet.
    void withClient(std::function<void(const zr::Result<int>&)> ready);

    host::HostCalls m_host;
    QString m_baseUrl;
    QString m_tokenFile;
    host::ServiceStarter* m_givenStarter;
    host::ServiceStarter* m_starter;
    std::optional<int> m_clientId;
    bool m_creating = false;
    std::vector<std::function<void(const zr::Result<int>&)>> m_waiting;
};

} // namespace zr::flows
