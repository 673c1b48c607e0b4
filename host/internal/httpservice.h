#pragma once
// The scoped HTTP client service: http and https URLs only, one time limit for the whole
// exchange, text answers decoded here, and the status code handed back unexamined.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

namespace zr::host {

// The answer text: the charset of the Content-Type (UTF-8 when none); a byte-order mark
// takes precedence and is dropped; undecodable bytes become U+FFFD.
QString decodeHttpText(const QByteArray& body, const QByteArray& contentType);

bool isUrlInScope(const QUrl& url);
QString urlNotAllowed(const QString& url);

class HttpService final : public QObject {
    Q_OBJECT
public:
    HttpService();
    ~HttpService() override;

    // Requests go only to this generation service's address (a serviceAddressOf result);
    // before it is set, to any http or https URL.
    void restrictTo(const QString& serviceAddress) { m_serviceAddress = serviceAddress; }
    bool allows(const QUrl& url) const;

    int createClient();
    QNetworkAccessManager* client(int id) const;

private:
    QString m_serviceAddress;
    QHash<int, QNetworkAccessManager*> m_clients;
    int m_nextId = 1;
};

} // namespace zr::host
