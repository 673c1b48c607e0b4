#include "host/internal/httpservice.h"

#include "host/hostcalls.h"
#include "host/hostservices.h"
#include "host/serviceaddress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <optional>

namespace zr::host {

namespace {

QByteArray charsetOf(const QByteArray& contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray("utf-8");
}

} // namespace

QString decodeHttpText(const QByteArray& body, const QByteArray& contentType)
{
    // The byte-order mark wins over the header; the decoder drops it. The body is whole, so
    // the decoder is stateless: a sequence cut off at the end becomes a replacement character.
    constexpr auto flags = QStringConverter::Flag::Stateless;
    if (const auto bom = QStringConverter::encodingForData(body)) {
        QStringDecoder decoder(*bom, flags);
        return decoder.decode(body);
    }
    QStringDecoder decoder(charsetOf(contentType).constData(), flags);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8, flags);
    return decoder.decode(body);
}

bool isUrlInScope(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString urlNotAllowed(const QString& url)
{
    return QStringLiteral("url not allowed on the configured scope: ") + url;
}

HttpService::HttpService() = default;

bool HttpService::allows(const QUrl& url) const
{
    return isUrlInScope(url) && (m_serviceAddress.isEmpty() || isUnderServiceAddress(url, m_serviceAddress));
}

HttpService::~HttpService()
{
    qDeleteAll(m_clients);
}

int HttpService::createClient()
{
    const int id = m_nextId++;
    m_clients.insert(id, new QNetworkAccessManager(this));
    return id;
}

QNetworkAccessManager* HttpService::client(int id) const
{
    return m_clients.value(id, nullptr);
}

namespace {

// Where a command's request goes: the client it names and its URL.
struct HttpTarget {
    QNetworkAccessManager* manager;
    QUrl url;
};

// Nothing, with the command answered, when the URL is out of scope or the client unknown.
std::optional<HttpTarget> targetOf(const HttpService& http, const QJsonObject& args, const Answer& answer)
{
    const QString urlText = args.value(QStringLiteral("url")).toString();
    const QUrl url(urlText);
    if (!http.allows(url)) {
        answer(Error(urlNotAllowed(urlText).toStdString()));
        return std::nullopt;
    }
    QNetworkAccessManager* manager = http.client(args.value(QStringLiteral("clientId")).toInt());
    if (!manager) {
        answer(Error("no such http client"));
        return std::nullopt;
    }
    return HttpTarget {manager, url};
}

} // namespace

void registerHttpService(CommandChannel& channel, HttpService& http)
{
    channel.grantModule(QStringLiteral("http"));

    channel.registerCommand(QStringLiteral("http.createClient"), {}, [&http](const QJsonObject&, Answer answer) {
        answer(QJsonValue(http.createClient()));
    });

    // Opens a plain HTTP connection to the url's host ahead of the first request, which then
    // finds it ready instead of connecting itself. Answers null; a connection that cannot be
    // made is left to that request to report.
    channel.registerCommand(QStringLiteral("http.connect"),
                            {{QStringLiteral("clientId"), ArgType::Number}, {QStringLiteral("url"), ArgType::String}},
                            [&http](const QJsonObject& args, Answer answer) {
                                const auto target = targetOf(http, args, answer);
                                if (!target)
                                    return;
                                if (target->url.scheme().toLower() == QLatin1String("http"))
                                    target->manager->connectToHost(target->url.host(),
                                                                   static_cast<quint16>(target->url.port(80)));
                                answer(QJsonValue(QJsonValue::Null));
                            });

    // Answers {status, data}: data is the decoded text for responseType "text" and base64
    // for "bytes".
    channel.registerCommand(
        QStringLiteral("http.send"),
        {{QStringLiteral("clientId"), ArgType::Number}, {QStringLiteral("url"), ArgType::String},
         {QStringLiteral("method"), ArgType::String}, {QStringLiteral("headers"), ArgType::Object, false},
         {QStringLiteral("body"), ArgType::String, false}, {QStringLiteral("bodyType"), ArgType::String, false},
         {QStringLiteral("responseType"), ArgType::String}, {QStringLiteral("timeoutMs"), ArgType::Number, false}},
        [&http](const QJsonObject& args, Answer answer) {
            const auto target = targetOf(http, args, answer);
            if (!target)
                return;
            QNetworkAccessManager* manager = target->manager;
            QNetworkRequest request(target->url);
            const QJsonObject headers = args.value(QStringLiteral("headers")).toObject();
            for (auto it = headers.begin(); it != headers.end(); ++it)
                request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
            if (args.value(QStringLiteral("bodyType")).toString() == QLatin1String("json")
                && !request.hasRawHeader("Content-Type"))
                request.setRawHeader("Content-Type", "application/json");
            const QByteArray body = args.value(QStringLiteral("body")).toString().toUtf8();
            const QByteArray method = args.value(QStringLiteral("method")).toString().toUpper().toLatin1();
            const bool wantsText = args.value(QStringLiteral("responseType")).toString() != QLatin1String("bytes");

            QNetworkReply* reply = manager->sendCustomRequest(request, method, body);
            // One limit for the whole exchange: connecting, sending and receiving.
            const double timeoutMs = args.value(QStringLiteral("timeoutMs")).toDouble(0);
            auto timedOut = std::make_shared<bool>(false);
            if (timeoutMs > 0) {
                QTimer::singleShot(static_cast<int>(std::min(timeoutMs, 2.0e9)), reply, [reply, timedOut] {
                    *timedOut = true;
                    reply->abort();
                });
            }
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, answer, wantsText, timedOut] {
                reply->deleteLater();
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                if (*timedOut) {
                    answer(Error("the request timed out"));
                    return;
                }
                // A status means an answer arrived: its body is the result, whatever the code.
                if (!status.isValid()) {
                    answer(Error(reply->error() == QNetworkReply::ConnectionRefusedError ? std::string(kConnectionRefused)
                                                                                        : reply->errorString().toStdString()));
                    return;
                }
                // An answer cut off on the way (the connection dropped, a broken body) is no
                // answer: only the errors that HTTP statuses map to hand back their body.
                const auto error = reply->error();
                const bool transportFailed = (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
                    || error == QNetworkReply::ProtocolFailure;
                if (transportFailed) {
                    answer(Error(reply->errorString().toStdString()));
                    return;
                }
                const QByteArray data = reply->readAll();
                const QString payload = wantsText ? decodeHttpText(data, reply->rawHeader("Content-Type"))
                                                  : QString::fromLatin1(data.toBase64());
                answer(QJsonValue(QJsonObject {{QStringLiteral("status"), status.toInt()},
                                               {QStringLiteral("data"), payload}}));
            });
        });
}

} // namespace zr::host
