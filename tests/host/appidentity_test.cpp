// Where the tool keeps what follows the user (the store: settings, recent files, the stored
// header) and what stays on the machine (the autosaves), each under the tool's identifier.
#include "host/appidentity.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zr::host;

namespace {

// Sets the variables for the test's length, and puts back what was there.
class Variables final {
public:
    explicit Variables(const std::vector<std::pair<const char*, QString>>& values)
    {
        for (const auto& [name, value] : values) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qputenv(name, value.toUtf8());
        }
    }
    ~Variables()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

QString under(const QString& base)
{
    return QDir(base).filePath(QString::fromLatin1(kAppIdentifier));
}

} // namespace

TEST(AppIdentity, TheStoreRoamsWithTheUserAndTheAutosavesStayOnTheMachine)
{
    QTemporaryDir roaming;
    QTemporaryDir local;
#ifdef _WIN32
    const Variables set({{"APPDATA", QDir::toNativeSeparators(roaming.path())}, {"LOCALAPPDATA", QDir::toNativeSeparators(local.path())}});
    EXPECT_EQ(appDataFolder(), under(roaming.path()));
    EXPECT_EQ(profileFolder(), under(roaming.path()));
    EXPECT_EQ(autosaveFolder(), under(local.path()));
#else
    // The XDG folders: the configuration (the store and the autosaves) and the data.
    const Variables set({{"XDG_CONFIG_HOME", roaming.path()}, {"XDG_DATA_HOME", local.path()}});
    EXPECT_EQ(profileFolder(), under(roaming.path()));
    EXPECT_EQ(autosaveFolder(), under(roaming.path()));
    EXPECT_EQ(appDataFolder(), under(local.path()));
#endif
}
