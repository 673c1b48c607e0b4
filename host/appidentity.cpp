#include "host/appidentity.h"

#include <QDir>
#include <QStandardPaths>

namespace zr::host {

namespace {

QString joined(const QString& base)
{
    return QDir(base).filePath(QString::fromLatin1(kAppIdentifier));
}

} // namespace

// On Windows the application data roams with the user and the profile stays on the
// machine; Qt names no generic roaming folder, so the system's own variables say where.
QString appDataFolder()
{
#ifdef Q_OS_WIN
    return joined(qEnvironmentVariable("APPDATA"));
#else
    return joined(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

QString profileFolder()
{
#ifdef Q_OS_WIN
    return joined(qEnvironmentVariable("LOCALAPPDATA"));
#else
    return joined(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

} // namespace zr::host
