#include "host/appidentity.h"

#include <QDir>

namespace zr::host {

namespace {

// Qt names no generic roaming folder, so the system's own variables say where; a start
// without them takes the places they have on every Windows.
QString joined(const char* variable, const char* usual)
{
    const QString folder = qEnvironmentVariable(variable);
    const QString base = folder.isEmpty() ? QDir::home().filePath(QString::fromLatin1(usual)) : folder;
    return QDir(base).filePath(QString::fromLatin1(kAppIdentifier));
}

} // namespace

QString appDataFolder()
{
    return joined("APPDATA", "AppData/Roaming");
}

// The store roams with the user, beside the application data.
QString profileFolder()
{
    return appDataFolder();
}

QString autosaveFolder()
{
    return joined("LOCALAPPDATA", "AppData/Local");
}

} // namespace zr::host
