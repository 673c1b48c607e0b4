#include "flows/generationclient.h"

#include "base/bearertoken.h"
#include "flows/internal/endpoints.h"
#include "flows/internal/flowslog.h"
#include "flows/internal/rejectionreason.h"
#include "host/servicestarter.h"

#include <QFile>
#include <QPointer>

namespace zr::flows {

namespace {

constexpr char kTokenProblem[] = "token file ";

// Every failure that is no HTTP status means the service gave no answer, but for a URL
// outside the HTTP scope and a token that cannot be read, which never went on the network.
std::unexpected<ServiceFailure> failureOf(const std::string& error)
{
    const bool sent = !error.starts_with("url not allowed on the configured scope: ") && !error.starts_with(kTokenProblem);
    return std::unexpected(ServiceFailure {error, sent});
}

// Read as the service reads its own token file. Never logged: the reason names the file only.
zr::Result<QString> readToken(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return zr::Error(QStringLiteral("%1%2 cannot be read: %3").arg(kTokenProblem, path, file.errorString()).toStdString());
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxTokenFileBytes) + 1);
    if (static_cast<std::size_t>(bytes.size()) > kMaxTokenFileBytes)
        return zr::Error(QStringLiteral("%1%2: larger than %3 bytes").arg(kTokenProblem, path).arg(kMaxTokenFileBytes).toStdString());
    const auto token = tokenOfText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!token)
        return zr::Error(QStringLiteral("%1%2: ").arg(kTokenProblem, path).toStdString() + token.error());
    return QString::fromStdString(*token);
}

} // namespace

GenerationClient::GenerationClient(host::CommandChannel& channel, QString baseUrl, host::ServiceStarter* starter, QObject* parent)
    : QObject(parent)
    , m_host(channel)
    , m_baseUrl(baseUrl.isEmpty() ? serviceBaseUrl() : std::move(baseUrl))
    , m_givenStarter(starter)
    , m_starter(host::isLoopbackUrl(QUrl(m_baseUrl)) ? starter : nullptr)
{
}

void GenerationClient::useService(const QString& baseUrl, const QString& tokenFile)
{
    const bool builtIn = baseUrl.isEmpty() || baseUrl == serviceBaseUrl();
    m_baseUrl = builtIn ? serviceBaseUrl() : baseUrl;
    m_tokenFile = tokenFile;
    m_starter = builtIn && host::isLoopbackUrl(QUrl(m_baseUrl)) ? m_givenStarter : nullptr;
}

void GenerationClient::queryHeaderFile(const QByteArray& requestJson, QObject* context,
                                       std::function<void(const ServiceResult<QString>&)> done)
{
    // The header request names its content type itself; the project request leaves it to
    // the HTTP service. The header comes uncompressed: it is a few kilobytes, and compressing
    // it takes the service far longer than sending it whole.
    const QJsonObject headers {{QStringLiteral("content-type"), QStringLiteral("application/json")},
                               {QStringLiteral("accept-encoding"), QStringLiteral("identity")}};
    post(kQueryHeaderFile, requestJson, true, headers, context, [done](const zr::Result<host::HttpAnswer>& answer) {
        if (!answer)
            done(failureOf(answer.error()));
        else if (!isSuccessStatus(answer->status))
            done(std::unexpected(ServiceFailure {rejectionReason(answer->status, answer->text).toStdString()}));
        else
            done(answer->text);
    });
}

void GenerationClient::downloadKeilProject(const QByteArray& requestJson, QObject* context,
                                           std::function<void(const ServiceResult<QByteArray>&)> done)
{
    post(kDownloadKeilProject, requestJson, false, {}, context, [done](const zr::Result<host::HttpAnswer>& answer) {
        if (!answer)
            done(failureOf(answer.error()));
        else if (!isSuccessStatus(answer->status))
            done(std::unexpected(ServiceFailure {rejectionReason(answer->status, QString::fromUtf8(answer->bytes)).toStdString()}));
        else
            done(answer->bytes);
    });
}

void GenerationClient::connectAhead()
{
    withClient([this](const zr::Result<int>& client) {
        if (client)
            m_host.connectHttp(*client, m_baseUrl, this, [](const zr::Result<void>&) {});
    });
}

void GenerationClient::post(const char* endpoint, const QByteArray& requestJson, bool wantsText,
                            const QJsonObject& headers, QObject* context, Sent sent)
{
    host::HttpRequest request;
    request.url = urlOf(endpoint);
    request.jsonBody = requestJson;
    request.headers = headers;
    if (!m_tokenFile.isEmpty()) {
        const auto token = readToken(m_tokenFile);
        if (!token) {
            sent(std::unexpected(token.error()));
            return;
        }
        request.headers.insert(QStringLiteral("authorization"), QStringLiteral("Bearer ") + *token);
    }
    request.wantsText = wantsText;
    request.timeoutMs = kRequestTimeoutMs;

    QPointer<QObject> guard(context);
    withClient([this, request, guard, sent](const zr::Result<int>& client) mutable {
        if (!guard)
            return;
        if (!client) {
            sent(std::unexpected(client.error()));
            return;
        }
        request.clientId = *client;
        m_host.sendHttp(request, guard.data(), [this, request, guard, sent](const zr::Result<host::HttpAnswer>& answer) {
            if (answer || answer.error() != host::kConnectionRefused || !m_starter || !guard) {
                sent(answer);
                return;
            }
            // Nothing listens at the tool's own address: once the service is started, the
            // same request once more. Its answer is the answer, whatever it is.
            m_starter->start(QUrl(m_baseUrl), guard.data(), [this, request, guard, sent, answer](const zr::Result<void>& started) {
                if (!started) {
                    qCWarning(lcFlows) << "service" << QString::fromStdString(started.error());
                    sent(answer);
                    return;
                }
                if (guard)
                    m_host.sendHttp(request, guard.data(), sent);
            });
        });
    });
}

void GenerationClient::withClient(std::function<void(const zr::Result<int>&)> ready)
{
    if (m_clientId) {
        ready(*m_clientId);
        return;
    }
    // Requests made while the client is being created wait for it, so that the run keeps
    // exactly one client.
    m_waiting.push_back(std::move(ready));
    if (m_creating)
        return;
    m_creating = true;
    m_host.createHttpClient(this, [this](const zr::Result<int>& client) {
        m_creating = false;
        if (client)
            m_clientId = *client;
        // A failed creation is tried again by the next request.
        auto waiting = std::exchange(m_waiting, {});
        for (auto& next : waiting)
            next(client);
    });
}

} // namespace zr::flows
