/*
 * Gives the views typed C++ calls over the command channel. Each method packs its arguments into a
 * JSON object under the names the command expects, invokes the command, and hands the channel a
 * callback that turns the JSON answer back into a typed value or passes the error on. The methods
 * return before the outcome is known through `done`, and if `context` is gone by the time of the
 * answer, `done` is not called.
 */
#include "host/hostcalls.h"

#include "host/commandchannel.h"

#include <QJsonArray>

namespace zr::host {

namespace {

// The answer of a command without a result.
std::function<void(const CommandResult&)> doneWithoutResult(Done<void> done)
{
    // The result value itself is ignored: any answer that is not an error counts as success.
    return [done = std::move(done)](const CommandResult& answer) {
        if (answer)
            done({});
        else
            done(std::unexpected(answer.error()));
    };
}

// The answer of a command whose result is a text or null.
std::function<void(const CommandResult&)> doneWithOptionalText(Done<std::optional<QString>> done)
{
    // Three outcomes stay apart: an error, a text (which may be empty), and no text. Null ends up
    // as the empty optional, and so does any other JSON type.
    return [done = std::move(done)](const CommandResult& answer) {
        if (!answer)
            done(std::unexpected(answer.error()));
        else if (answer->isString())
            done(answer->toString());
        else
            done(std::optional<QString>());
    };
}

} // namespace

void HostCalls::chooseFolder(QObject* context, Done<std::optional<QString>> done)
{
    // Picking the folder is what lets files be written directly inside it.
    const QJsonObject options {{QStringLiteral("directory"), true}, {QStringLiteral("multiple"), false}};
    // With "multiple" false the answer is one string; an array would be read as no choice at all.
    // A cancelled dialog arrives as the empty optional, not as an error.
    m_channel.invoke(QStringLiteral("dialog.open"), options, context, doneWithOptionalText(std::move(done)));
}

void HostCalls::chooseSaveFile(const QString& defaultPath, const QStringList& filters, QObject* context,
                               Done<std::optional<QString>> done)
{
    const QJsonObject options {{QStringLiteral("defaultPath"), defaultPath},
                               {QStringLiteral("filters"), QJsonArray::fromStringList(filters)}};
    // A `defaultPath` without a folder is proposed in the download folder by the dialog service.
    // The chosen file enters the file scope there, so writeFile() can follow with the path
    // received.
    m_channel.invoke(QStringLiteral("dialog.save"), options, context, doneWithOptionalText(std::move(done)));
}

void HostCalls::writeFile(const QString& path, const QByteArray& contents, QObject* context, Done<void> done)
{
    // Base64, so that any bytes cross the channel unchanged.
    const QJsonObject file {{QStringLiteral("path"), path},
                            {QStringLiteral("contents"), QString::fromLatin1(contents.toBase64())}};
    // The path must already be in the file scope, through an earlier choice for example; otherwise
    // `done` gets the refusal as its error.
    m_channel.invoke(QStringLiteral("fs.writeFile"), file, context, doneWithoutResult(std::move(done)));
}

void HostCalls::removeFile(const QString& path, QObject* context, Done<void> done)
{
    m_channel.invoke(QStringLiteral("fs.remove"), {{QStringLiteral("path"), path}}, context,
                     doneWithoutResult(std::move(done)));
}

void HostCalls::exists(const QString& path, QObject* context, Done<bool> done)
{
    // The type is checked because toBool() would turn an answer of another type into false, which
    // the caller would take for a file that does not exist.
    m_channel.invoke(QStringLiteral("fs.exists"), {{QStringLiteral("path"), path}}, context,
                     [done = std::move(done)](const CommandResult& answer) {
                         if (!answer)
                             done(std::unexpected(answer.error()));
                         else if (!answer->isBool())
                             done(std::unexpected(std::string("the file service gave no answer to whether the path exists")));
                         else
                             done(answer->toBool());
                     });
}

void HostCalls::unzip(const QString& zipPath, const QString& distPath, QObject* context, Done<void> done)
{
    const QJsonObject paths {{QStringLiteral("zipPath"), zipPath}, {QStringLiteral("distPath"), distPath}};
    m_channel.invoke(QStringLiteral("unzip"), paths, context, doneWithoutResult(std::move(done)));
}

void HostCalls::getItem(const QString& key, QObject* context, Done<std::optional<QString>> done)
{
    // A null answer gives the empty optional, while a stored empty text comes back as a text, so
    // callers can tell the two apart.
    m_channel.invoke(QStringLiteral("storage.getItem"), {{QStringLiteral("key"), key}}, context,
                     doneWithOptionalText(std::move(done)));
}

void HostCalls::setItem(const QString& key, const QString& value, QObject* context, Done<void> done)
{
    const QJsonObject item {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
    m_channel.invoke(QStringLiteral("storage.setItem"), item, context, doneWithoutResult(std::move(done)));
}

void HostCalls::createHttpClient(QObject* context, Done<int> done)
{
    // JSON knows one kind of number, so a whole id such as 3 also reports isDouble(). Without the
    // test a wrong answer would become id 0 through toInt().
    m_channel.invoke(QStringLiteral("http.createClient"), {}, context, [done](const CommandResult& answer) {
        if (!answer)
            done(std::unexpected(answer.error()));
        else if (!answer->isDouble())
            done(std::unexpected(std::string("the HTTP service gave no client id")));
        else
            done(answer->toInt());
    });
}

void HostCalls::sendHttp(const HttpRequest& request, QObject* context, Done<HttpAnswer> done)
{
    // The body travels as text, so `jsonBody` has to be UTF-8. The response type asked for here
    // decides how the "data" of the answer is decoded below.
    QJsonObject args {{QStringLiteral("clientId"), request.clientId},
                      {QStringLiteral("url"), request.url},
                      {QStringLiteral("method"), request.method},
                      {QStringLiteral("body"), QString::fromUtf8(request.jsonBody)},
                      {QStringLiteral("bodyType"), QStringLiteral("json")},
                      {QStringLiteral("responseType"), request.wantsText ? QStringLiteral("text") : QStringLiteral("bytes")}};
    // Zero or a negative timeout is not sent at all, which leaves the choice to the HTTP service.
    if (request.timeoutMs > 0)
        args.insert(QStringLiteral("timeoutMs"), request.timeoutMs);
    if (!request.headers.isEmpty())
        args.insert(QStringLiteral("headers"), request.headers);
    // Copied out because the answer comes later, when the caller's `request` may no longer exist;
    // the callback must not hold a reference to it.
    const bool wantsText = request.wantsText;
    m_channel.invoke(QStringLiteral("http.send"), args, context, [done, wantsText](const CommandResult& answer) {
        if (!answer) {
            done(std::unexpected(answer.error()));
            return;
        }
        if (!answer->isObject()) {
            done(std::unexpected(std::string("the HTTP service gave no answer object")));
            return;
        }
        const QJsonObject object = answer->toObject();
        HttpAnswer http;
        // Any status counts as an answer here, a 404 as much as a 200: `done` gets an error only
        // when the command failed or its answer is not an object. A missing status reads as 0.
        http.status = object.value(QStringLiteral("status")).toInt();
        const QString data = object.value(QStringLiteral("data")).toString();
        // Bytes come back as base64 in a string, so "AQID" becomes the three bytes 1, 2 and 3;
        // text is taken as it is. Only the field asked for is filled.
        if (wantsText)
            http.text = data;
        else
            http.bytes = QByteArray::fromBase64(data.toLatin1());
        done(http);
    });
}

void HostCalls::connectHttp(int clientId, const QString& url, QObject* context, Done<void> done)
{
    const QJsonObject args {{QStringLiteral("clientId"), clientId}, {QStringLiteral("url"), url}};
    // `clientId` is the number createHttpClient() delivered, so that call has to be answered
    // first.
    m_channel.invoke(QStringLiteral("http.connect"), args, context, doneWithoutResult(std::move(done)));
}

} // namespace zr::host
