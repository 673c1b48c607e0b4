#pragma once
// Typed calls of the host commands and services the views use: the command names and
// their argument objects are spelled here once, and the answers come back as values of
// the kind each call promises. Every `done` runs exactly once on the GUI thread, unless
// `context` is gone by then.
#include "base/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zr::host {

class CommandChannel;

template <typename T>
using Done = std::function<void(const zr::Result<T>&)>;

// The error of a request that found nothing listening at its address, word for word: the
// one failure after which starting a service may help (servicestarter.h).
inline constexpr char kConnectionRefused[] = "Connection refused";

// What the HTTP service hands back: the status and the body, decoded for a text answer.
struct HttpAnswer {
    int status = 0;
    QString text;     // responseType text
    QByteArray bytes; // responseType bytes
};

struct HttpRequest {
    int clientId = 0;
    QString url;
    QString method = QStringLiteral("POST");
    QByteArray jsonBody;   // sent as a JSON body
    QJsonObject headers;   // the caller's own request headers
    bool wantsText = true; // a text answer, or the bytes unchanged
    double timeoutMs = 0;  // 0: no limit
};

class HostCalls final {
public:
    explicit HostCalls(CommandChannel& channel) : m_channel(channel) {}

    // A single folder, no title, no start folder; nothing when the user cancels.
    void chooseFolder(QObject* context, Done<std::optional<QString>> done);
    // A file to save, proposing `defaultPath`; nothing when the user cancels.
    void chooseSaveFile(const QString& defaultPath, const QStringList& filters, QObject* context,
                        Done<std::optional<QString>> done);

    void writeFile(const QString& path, const QByteArray& contents, QObject* context, Done<void> done);
    void removeFile(const QString& path, QObject* context, Done<void> done);
    // Whether a file or folder is at `path`.
    void exists(const QString& path, QObject* context, Done<bool> done);

    void unzip(const QString& zipPath, const QString& distPath, QObject* context, Done<void> done);

    // Nothing when the key holds no value.
    void getItem(const QString& key, QObject* context, Done<std::optional<QString>> done);
    void setItem(const QString& key, const QString& value, QObject* context, Done<void> done);

    void createHttpClient(QObject* context, Done<int> done);
    void sendHttp(const HttpRequest& request, QObject* context, Done<HttpAnswer> done);
    void connectHttp(int clientId, const QString& url, QObject* context, Done<void> done);

private:
    CommandChannel& m_channel;
};

} // namespace zr::host
