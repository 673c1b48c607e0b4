/*
 * Maps the per-user folders to Qt's generic locations joined with the identifier; paths are
 * computed, no folder is created.
 */
#include "host/appidentity.h"

#include <QDir>
#include <QStandardPaths>

namespace zr::host {

namespace {

QString joined(QStandardPaths::StandardLocation location)
{
    // The generic locations carry no application name, so the identifier appears just once.
    return QDir(QStandardPaths::writableLocation(location)).filePath(QString::fromLatin1(kAppIdentifier));
}

} // namespace

QString appDataFolder()
{
    return joined(QStandardPaths::GenericDataLocation);
}

QString profileFolder()
{
    return joined(QStandardPaths::GenericConfigLocation);
}

QString autosaveFolder()
{
    return profileFolder();
}

} // namespace zr::host
