/*
 * Gives a test real host services whose folders lie in a temporary directory and whose dialogs
 * take their answers from queues. Each dialog call is recorded before its queue is looked at, so a
 * dialog that nobody scripted is still counted and then acts as cancelled. Commands answer through
 * a callback, so reading a stored value has to run the event loop until the answer arrives.
 */
#include "tests/flows/support/testhost.h"

#include <QDir>
#include <QJsonObject>
#include <QTest>

namespace zr::test {

std::optional<QStringList> ScriptedDialogs::open(const host::OpenDialogOptions& options)
{
    opened.push_back(options);
    if (folders.empty())
        return std::nullopt;
    const auto folder = folders.front();
    folders.pop_front();
    if (!folder)
        return std::nullopt;
    return QStringList {*folder};
}

std::optional<QString> ScriptedDialogs::save(const QString&, const QString& defaultPath, const QStringList& filters)
{
    saveProposals.push_back(defaultPath);
    saveFilters.push_back(filters);
    if (saves.empty())
        return std::nullopt;
    const auto file = saves.front();
    saves.pop_front();
    return file;
}

TestHost::TestHost()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move below hands the dialogs over, so that tests can
    // still script them.
    m_dialogs = dialogs.get();
    host::HostServiceSettings settings;
    // m_folder is declared before m_services, so the directory outlives the services that use it.
    settings.appDataFolder = QDir(m_folder.path()).filePath(QStringLiteral("appdata"));
    settings.profileFolder = QDir(m_folder.path()).filePath(QStringLiteral("profile"));
    settings.dialogs = std::move(dialogs);
    m_services = std::make_unique<host::HostServices>(std::move(settings));
}

std::optional<QString> TestHost::storedItem(const QString& key)
{
    std::optional<host::CommandResult> answer;
    QObject context;
    channel().invoke(QStringLiteral("storage.getItem"), QJsonObject {{QStringLiteral("key"), key}}, &context,
                     [&answer](const host::CommandResult& result) { answer = result; });
    // No answer in time, a failed command and a value that is no string all come back as nothing.
    if (!waitUntil([&answer] { return answer.has_value(); }) || !*answer || !(*answer)->isString())
        return std::nullopt;
    return (*answer)->toString();
}

bool waitUntil(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 20000);
}

} // namespace zr::test
