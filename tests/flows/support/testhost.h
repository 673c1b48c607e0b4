#pragma once
// The host services as the program registers them, with a temporary application-data and
// profile folder and dialogs answered by the test.
#include "host/hostservices.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <vector>

namespace zr::test {

// Answers folder choices from a script; counts every dialog shown.
class ScriptedDialogs final : public host::DialogProvider {
public:
    std::deque<std::optional<QString>> folders; // nothing: the user cancels
    std::deque<std::optional<QString>> saves;
    std::vector<host::OpenDialogOptions> opened;
    std::vector<QString> saveProposals;
    std::vector<QStringList> saveFilters;

    std::optional<QStringList> open(const host::OpenDialogOptions& options) override;
    std::optional<QString> save(const QString& title, const QString& defaultPath, const QStringList& filters) override;
};

class TestHost final {
public:
    TestHost();

    host::CommandChannel& channel() { return m_services->channel(); }
    host::HostServices& services() { return *m_services; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    // The stored value, read through the channel as the views read it.
    std::optional<QString> storedItem(const QString& key);

private:
    QTemporaryDir m_folder;
    ScriptedDialogs* m_dialogs; // owned by the services
    std::unique_ptr<host::HostServices> m_services;
};

// Runs the event loop until `done` holds; false after a generous limit.
bool waitUntil(const std::function<bool()>& done);

} // namespace zr::test
