#pragma once
// Which generation service the exports use: the one the start options name for this run,
// else the one the user chose in the window (kept in the store, so that it holds from one
// run to the next), else the built-in one. A service may want a token: the choice names the
// file that holds it, never the token itself.
#include "base/result.h"

#include <QObject>
#include <QString>

namespace zr::host {
class HostServices;
class KeyValueStore;
}

namespace zr::flows {

inline constexpr char kServiceAddressKey[] = "serviceAddress";
inline constexpr char kServiceTokenFileKey[] = "serviceTokenFile";

class ServiceChoice final : public QObject {
    Q_OBJECT
public:
    // `startAddress` and `startTokenFile` are the start options' (empty when not given).
    ServiceChoice(host::KeyValueStore& store, const QString& startAddress, const QString& startTokenFile,
                  QObject* parent = nullptr);

    // What the exports use now; the address ends in "/".
    QString address() const { return m_address; }
    QString tokenFile() const { return m_tokenFile; }
    bool isBuiltIn() const;
    // The built-in address, which an empty choice stands for.
    static QString builtInAddress();

    // The user's choice, for this run and the next ones: an address as host::serviceAddressOf
    // accepts it (empty: back to the built-in service) and a token file (empty: none). A
    // choice the store cannot keep holds for this run, and the error says so.
    zr::Result<void> choose(const QString& address, const QString& tokenFile);

signals:
    void changed();

private:
    host::KeyValueStore& m_store;
    QString m_address;
    QString m_tokenFile;
};

class GenerationClient;

// Puts `client` and the host's HTTP scope on the choice, now and whenever it changes: the
// views' requests reach the chosen service only.
void followServiceChoice(ServiceChoice& choice, GenerationClient& client, host::HostServices& services);

} // namespace zr::flows
