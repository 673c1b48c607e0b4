#include "filescope.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>

namespace zr::host {

namespace {

QString parentOf(const QString& normalisedPath)
{
    return QFileInfo(normalisedPath).path();
}

bool isBelow(const QString& path, const QString& folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

FileScope::FileScope(const QString& appDataFolder)
{
    if (!appDataFolder.isEmpty())
        m_appDataFolder = normalised(appDataFolder);
}

QString FileScope::normalised(const QString& path)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
    // Follow links in the deepest part that exists; what does not exist yet cannot be a link.
    QStringList missing;
    QString existing = clean;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        missing.prepend(info.fileName());
        const QString parent = info.path();
        if (parent == existing)
            break;
        existing = parent;
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString& part : missing)
        resolved = resolved.endsWith(QLatin1Char('/')) ? resolved + part : resolved + QLatin1Char('/') + part;
    return resolved;
}

void FileScope::allowFile(const QString& path)
{
    const QString p = normalised(path);
    QMutexLocker lock(&m_mutex);
    m_files.insert(p);
}

void FileScope::allowFolder(const QString& path, bool recursive)
{
    const QString p = normalised(path);
    QMutexLocker lock(&m_mutex);
    (recursive ? m_recursiveFolders : m_folders).insert(p);
}

bool FileScope::allows(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString p = normalised(path);
    QMutexLocker lock(&m_mutex);
    if (m_files.contains(p) || m_folders.contains(p) || m_recursiveFolders.contains(p))
        return true;
    const QString parent = parentOf(p);
    if (m_folders.contains(parent) || (!m_appDataFolder.isEmpty() && parent == m_appDataFolder))
        return true;
    for (const QString& folder : m_recursiveFolders) {
        if (isBelow(p, folder))
            return true;
    }
    return false;
}

QString pathNotAllowed(const QString& path)
{
    return QStringLiteral("path not allowed on the configured scope: ") + path;
}

} // namespace zr::host
