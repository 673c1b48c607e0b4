#include "appidentity.h"

#include <QDir>
#include <QStandardPaths>

namespace zr::host {

namespace {

QString joined(QStandardPaths::StandardLocation base)
{
    // GenericDataLocation is the roaming folder on Windows and ~/.local/share elsewhere;
    // GenericCacheLocation is the local one on Windows and ~/.cache elsewhere.
    return QDir(QStandardPaths::writableLocation(base)).filePath(QString::fromLatin1(kAppIdentifier));
}

} // namespace

QString appDataFolder()
{
    return joined(QStandardPaths::GenericDataLocation);
}

QString profileFolder()
{
#ifdef Q_OS_WIN
    return joined(QStandardPaths::GenericCacheLocation);
#else
    return joined(QStandardPaths::GenericConfigLocation);
#endif
}

} // namespace zr::host
