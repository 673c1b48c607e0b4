#pragma once
// Everything the shell grants the views, registered on one command channel.
#include "host/commandchannel.h"
#include "host/dialogprovider.h"
#include "host/filescope.h"

#include <QString>
#include <memory>

namespace zr::host {

class HttpService;
class KeyValueStore;

struct HostServiceSettings {
    QString appDataFolder;   // "$APPDATA" of the file scope
    QString profileFolder;   // where the views' key-value store is kept
    std::unique_ptr<DialogProvider> dialogs = std::make_unique<NativeDialogProvider>();
};

// Owns the channel and the state of the granted services for the whole run.
class HostServices final {
public:
    explicit HostServices(HostServiceSettings settings);
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    CommandChannel& channel() { return *m_channel; }
    FileScope& fileScope() { return m_scope; }
    KeyValueStore& store() { return *m_store; }
    // The platform's file dialogs, for the views' own open and save as well.
    DialogProvider& dialogs() { return *m_dialogs; }
    // The one generation service the views' HTTP requests may reach from now on.
    void allowHttpOnlyTo(const QString& serviceAddress);

private:
    FileScope m_scope;
    std::unique_ptr<DialogProvider> m_dialogs;
    std::unique_ptr<CommandChannel> m_channel;
    std::unique_ptr<HttpService> m_http;
    std::unique_ptr<KeyValueStore> m_store;
};

// The registrations, one per service module.
void registerHostCommands(CommandChannel& channel, const FileScope& scope);           // unzip
void registerDialogService(CommandChannel& channel, DialogProvider& dialogs, FileScope& scope);
void registerFileService(CommandChannel& channel, FileScope& scope);
void registerHttpService(CommandChannel& channel, HttpService& http);
void registerStorageService(CommandChannel& channel, KeyValueStore& store);
void refuseOtherModules(CommandChannel& channel);

} // namespace zr::host
