/*
 * Builds the services first, then hands them by reference to the registrations on one channel, and
 * last names the modules that channel refuses.
 */
#include "host/hostservices.h"

#include "host/internal/httpservice.h"
#include "host/keyvaluestore.h"

namespace zr::host {

HostServices::HostServices(HostServiceSettings settings)
    : m_scope(settings.appDataFolder)
    , m_dialogs(std::move(settings.dialogs))
    , m_channel(std::make_unique<CommandChannel>())
    , m_http(std::make_unique<HttpService>())
    , m_store(std::make_unique<KeyValueStore>(settings.profileFolder))
{
    // These take references to members, so they run in the body, once all members exist.
    registerHostCommands(*m_channel, m_scope);
    registerDialogService(*m_channel, *m_dialogs, m_scope);
    registerFileService(*m_channel, m_scope);
    registerHttpService(*m_channel, *m_http);
    registerStorageService(*m_channel, *m_store);
    refuseOtherModules(*m_channel);
}

void HostServices::allowHttpOnlyTo(const QString& serviceAddress)
{
    m_http->restrictTo(serviceAddress);
}

// Defaulted here, where HttpService and KeyValueStore are complete types, as their unique_ptr
// members need for deletion.
HostServices::~HostServices() = default;

void refuseOtherModules(CommandChannel& channel)
{
    for (const char* module : {"process", "shellCommand", "clipboard", "globalShortcut", "notification",
                               "os", "path", "cli", "webview"})
        channel.refuseModule(QString::fromLatin1(module));
}

} // namespace zr::host
