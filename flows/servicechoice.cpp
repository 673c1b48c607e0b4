/*
 * Holds the address and token file in force, settled once at construction and replaced together by
 * choose(). A new choice takes effect in memory first, is then stored, and is announced by
 * changed(), which followServiceChoice() turns into settings for the host and the client.
 */
#include "flows/servicechoice.h"

#include "flows/generationclient.h"
#include "flows/internal/endpoints.h"
#include "host/hostservices.h"
#include "flows/internal/flowslog.h"
#include "host/keyvaluestore.h"
#include "host/serviceaddress.h"

namespace zr::flows {

ServiceChoice::ServiceChoice(host::KeyValueStore& store, const QString& startAddress, const QString& startTokenFile,
                             QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // A start address brings its own token file, even an empty one: the stored file is not read,
    // so it is never paired with this address.
    if (!startAddress.isEmpty()) {
        m_address = startAddress;
        m_tokenFile = startTokenFile;
        return;
    }
    // A stored address that is no longer valid (written by hand, say) falls back to the
    // built-in one rather than to requests that can only fail.
    const auto stored = host::serviceAddressOf(m_store.get(QString::fromLatin1(kServiceAddressKey)).value_or(QString()));
    if (stored)
        m_address = *stored;
    else
        m_address = builtInAddress();
    // A start token file given without an address still overrides the stored one.
    m_tokenFile = startTokenFile.isEmpty() ? m_store.get(QString::fromLatin1(kServiceTokenFileKey)).value_or(QString())
                                           : startTokenFile;
}

QString ServiceChoice::builtInAddress()
{
    return serviceBaseUrl();
}

// Compares the text, so the built-in address typed in by hand counts as built-in too and is stored
// as none.
bool ServiceChoice::isBuiltIn() const
{
    return m_address == builtInAddress();
}

zr::Result<void> ServiceChoice::choose(const QString& address, const QString& tokenFile)
{
    QString chosen = builtInAddress();
    if (!address.trimmed().isEmpty()) {
        const auto valid = host::serviceAddressOf(address);
        // An invalid address returns before any member or stored value has changed.
        if (!valid)
            return zr::Error(host::describe(valid.error()));
        chosen = *valid;
    }
    // Must be worked out before the members are overwritten below.
    const bool changes = chosen != m_address || tokenFile != m_tokenFile;
    m_address = chosen;
    m_tokenFile = tokenFile;
    // The built-in address is stored as none, so that a later build's address takes its place.
    const QString storedAddress = isBuiltIn() ? QString() : m_address;
    auto stored = m_store.set(QString::fromLatin1(kServiceAddressKey), storedAddress);
    if (stored)
        stored = m_store.set(QString::fromLatin1(kServiceTokenFileKey), m_tokenFile);
    // Announced even when storing failed, because the choice holds for this run. Choosing the same
    // values again writes the store but emits nothing.
    if (changes) {
        qCInfo(lcFlows).noquote() << "generation service" << m_address << (m_tokenFile.isEmpty() ? "" : "with a token file");
        emit changed();
    }
    return stored;
}

void followServiceChoice(ServiceChoice& choice, GenerationClient& client, host::HostServices& services)
{
    // The lambda keeps references, so `services` must outlive the connection, which ends with
    // `choice` or `client`.
    const auto follow = [&choice, &client, &services] {
        services.allowHttpOnlyTo(choice.address());
        client.useService(choice.address(), choice.tokenFile());
    };
    // The constructor emits no signal, so the initial choice is applied by hand.
    follow();
    QObject::connect(&choice, &ServiceChoice::changed, &client, follow);
}

} // namespace zr::flows
