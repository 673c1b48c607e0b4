/*
 * Decides which paths the views may touch, by comparing resolved paths with sets of granted files
 * and folders. Grants and queries go through the same resolvedPath(), so both sides compare in one
 * form, and a query hands back the resolved path for the caller to use. The mutex guards the sets,
 * as queries may come from worker threads.
 */
#include "host/filescope.h"

#include "host/internal/filescopepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace zr::host {

namespace {

QString parentOf(const QString& normalisedPath)
{
    return QFileInfo(normalisedPath).path();
}

bool isBelow(const QString& path, const QString& folder)
{
    // The slash keeps "/home/ab" from counting as below "/home/a"; a root such as "/" already has
    // one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

FileScope::FileScope(const QString& appDataFolder)
{
    // A folder that cannot be resolved stays empty, which resolve() treats as no grant.
    if (!appDataFolder.isEmpty())
        m_appDataFolder = resolvedPath(appDataFolder).value_or(QString());
}

std::optional<QString> FileScope::resolvedPath(const QString& path)
{
#ifdef Q_OS_WIN
    const std::filesystem::path native(path.toStdWString());
#else
    const QByteArray bytes = QFile::encodeName(path);
    // Characters the file system's encoding cannot hold would change on the way, and the path
    // would then name another file.
    if (QFile::decodeName(bytes) != path)
        return std::nullopt; // not a name the system can hold
    const std::filesystem::path native(bytes.toStdString());
#endif
    const auto resolved = resolveScopePath(native);
    if (!resolved)
        return std::nullopt;
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(QString::fromStdWString(resolved->native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(resolved->native()));
#endif
}

void FileScope::allowFile(const QString& path)
{
    const auto p = resolvedPath(path);
    // A path that cannot be resolved is ignored without an error and grants nothing.
    if (!p)
        return;
    QMutexLocker lock(&m_mutex);
    m_files.insert(*p);
}

void FileScope::allowFolder(const QString& path, bool recursive)
{
    const auto p = resolvedPath(path);
    if (!p)
        return;
    QMutexLocker lock(&m_mutex);
    (recursive ? m_recursiveFolders : m_folders).insert(*p);
}

std::optional<QString> FileScope::resolve(const QString& path) const
{
    const auto p = resolvedPath(path);
    if (!p)
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    if (m_files.contains(*p) || m_folders.contains(*p) || m_recursiveFolders.contains(*p))
        return p;
    const QString parent = parentOf(*p);
    // With "/p" granted non-recursively, "/p/a" passes but "/p/a/b" does not, as its parent is
    // "/p/a".
    if (m_folders.contains(parent) || (!m_appDataFolder.isEmpty() && parent == m_appDataFolder))
        return p;
    for (const QString& folder : m_recursiveFolders) {
        if (isBelow(*p, folder))
            return p;
    }
    return std::nullopt;
}

std::optional<QString> FileScope::resolveTree(const QString& path) const
{
    const auto p = resolvedPath(path);
    if (!p)
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    for (const QString& folder : m_recursiveFolders) {
        // Plain folder and file grants are not consulted, because they do not cover a whole tree.
        if (*p == folder || isBelow(*p, folder))
            return p;
    }
    return std::nullopt;
}

QString pathNotAllowed(const QString& path)
{
    return QStringLiteral("path not allowed on the configured scope: ") + path;
}

} // namespace zr::host
