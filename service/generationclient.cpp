/*
 * Turns the two generation requests into "http.send" commands on the host channel and unwraps
 * their answers. Both public calls go through post(), which builds the arguments and asks
 * withClient() for the HTTP client's id before sending. The id is created on first need and then
 * shared by later requests; requests that arrive during creation queue in m_waiting. Host errors
 * reach the caller's callback as the error side of the result.
 */
#include "generationclient.h"

#include "commandchannel.h"
#include "endpoints.h"

#include <QPointer>

namespace zr::service {

namespace {

zr::Result<QJsonObject> answerObject(const zr::Result<QJsonValue>& answer)
{
    if (!answer)
        return std::unexpected(answer.error());
    // A successful command may still carry another JSON type; it becomes an error here, so callers
    // can read "data" from an object.
    if (!answer->isObject())
        return std::unexpected(std::string("the HTTP service gave no answer object"));
    return answer->toObject();
}

} // namespace

// An empty baseUrl selects the address compiled into the program.
GenerationClient::GenerationClient(host::CommandChannel& channel, QString baseUrl, QObject* parent)
    : QObject(parent), m_channel(channel), m_baseUrl(baseUrl.isEmpty() ? serviceBaseUrl() : std::move(baseUrl))
{
}

void GenerationClient::queryHeaderFile(const QByteArray& requestJson, QObject* context,
                                       std::function<void(const zr::Result<QString>&)> done)
{
    // The header request names its content type itself; the project request leaves it to
    // the HTTP service.
    const QJsonObject headers {{QStringLiteral("content-type"), QStringLiteral("application/json")}};
    post(kQueryHeaderFile, requestJson, true, headers, context, [done](const zr::Result<QJsonValue>& answer) {
        const auto object = answerObject(answer);
        if (!object)
            done(std::unexpected(object.error()));
        else
            done(object->value(QStringLiteral("data")).toString());
    });
}

void GenerationClient::downloadKeilProject(const QByteArray& requestJson, QObject* context,
                                           std::function<void(const zr::Result<QByteArray>&)> done)
{
    // The archive is asked for as bytes, which arrive as base64 text under "data" and are decoded
    // before done sees them.
    post(kDownloadKeilProject, requestJson, false, {}, context, [done](const zr::Result<QJsonValue>& answer) {
        const auto object = answerObject(answer);
        if (!object)
            done(std::unexpected(object.error()));
        else
            done(QByteArray::fromBase64(object->value(QStringLiteral("data")).toString().toLatin1()));
    });
}

void GenerationClient::post(const char* endpoint, const QByteArray& requestJson, bool wantsText,
                            const QJsonObject& headers, QObject* context, Sent sent)
{
    QJsonObject args {{QStringLiteral("url"), urlOf(endpoint)},
                      {QStringLiteral("method"), QStringLiteral("POST")},
                      {QStringLiteral("body"), QString::fromUtf8(requestJson)},
                      {QStringLiteral("bodyType"), QStringLiteral("json")},
                      {QStringLiteral("responseType"), wantsText ? QStringLiteral("text") : QStringLiteral("bytes")},
                      {QStringLiteral("timeoutMs"), kRequestTimeoutMs}};
    if (!headers.isEmpty())
        args.insert(QStringLiteral("headers"), headers);

    // The wait for a client can outlast the context object. The guard turns null when that object
    // is destroyed, and the request is then dropped without calling sent.
    QPointer<QObject> guard(context);
    withClient([this, args, guard, sent](const zr::Result<int>& client) mutable {
        if (!guard)
            return;
        if (!client) {
            sent(std::unexpected(client.error()));
            return;
        }
        args.insert(QStringLiteral("clientId"), *client);
        m_channel.invoke(QStringLiteral("http.send"), args, guard.data(),
                         [sent](const host::CommandResult& answer) { sent(answer); });
    });
}

void GenerationClient::withClient(std::function<void(const zr::Result<int>&)> ready)
{
    // With an id at hand, ready runs at once, inside the caller's own call; otherwise it runs
    // later, from the creation's answer.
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
    m_channel.invoke(QStringLiteral("http.createClient"), {}, this, [this](const host::CommandResult& answer) {
        // Cleared before the callbacks run, so that a callback making a new request after a
        // failure can start another creation instead of queueing behind a finished one.
        m_creating = false;
        zr::Result<int> client = answer ? zr::Result<int>(answer->toInt())
                                        : zr::Result<int>(std::unexpected(answer.error()));
        if (client)
            m_clientId = *client;
        // A failed creation is tried again by the next request.
        auto waiting = std::exchange(m_waiting, {});
        // The list was emptied first, so a callback that queues a new request does not change the
        // vector being walked. All the waiting requests get the same id or the same error.
        for (auto& next : waiting)
            next(client);
    });
}

} // namespace zr::service
