/*
 * Decides whether a path lies in the places opened to the views. Paths are resolved, then turned
 * into comparison keys, both when a place is allowed and when a path is tested, so the two sides
 * always meet in the same form. The mutex guards the sets; resolving uses no member and is done
 * before locking.
 */
#include "host/filescope.h"

#include "host/internal/filescopepath.h"
#include "host/internal/nativepath.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace zr::host {

namespace {

// How the scope compares paths: as the system compares names. A resolved path has the case
// its existing part has on the disk, but the part not there yet is as the caller spelt it.
QString keyOf(const QString& resolvedPath)
{
    return kNamesIgnoreCase ? resolvedPath.toCaseFolded() : resolvedPath;
}

QString parentOf(const QString& key)
{
    return QFileInfo(key).path();
}

bool isBelow(const QString& key, const QString& folderKey)
{
    // The closing slash keeps siblings apart: "/w/output/a.h" is not below "/w/out", though it
    // begins with the same letters. A root folder already ends in one.
    const QString prefix = folderKey.endsWith(QLatin1Char('/')) ? folderKey : folderKey + QLatin1Char('/');
    return key.startsWith(prefix);
}

} // namespace

FileScope::FileScope(const QString& appDataFolder)
{
    // A folder that is empty or cannot be resolved leaves the member empty, which resolve() takes
    // as no application-data folder.
    if (!appDataFolder.isEmpty())
        m_appDataFolder = keyOf(resolvedPath(appDataFolder).value_or(QString()));
}

std::optional<QString> FileScope::resolvedPath(const QString& path)
{
    const auto native = toNativePath(path);
    if (!native)
        return std::nullopt; // not a name the system can hold
    const auto resolved = resolveScopePath(*native);
    if (!resolved)
        return std::nullopt;
    return fromNativePath(*resolved);
}

void FileScope::allowFile(const QString& path)
{
    const auto p = resolvedPath(path);
    if (!p)
        return;
    QMutexLocker lock(&m_mutex);
    m_files.insert(keyOf(*p));
}

void FileScope::allowFolder(const QString& path, bool recursive)
{
    const auto p = resolvedPath(path);
    if (!p)
        return;
    QMutexLocker lock(&m_mutex);
    (recursive ? m_recursiveFolders : m_folders).insert(keyOf(*p));
}

std::optional<QString> FileScope::resolve(const QString& path) const
{
    const auto p = resolvedPath(path);
    if (!p)
        return std::nullopt;
    const QString key = keyOf(*p);
    QMutexLocker lock(&m_mutex);
    // The caller gets the resolved path, not the key, whose case may have been folded for the
    // comparison.
    if (m_files.contains(key) || m_folders.contains(key) || m_recursiveFolders.contains(key))
        return p;
    const QString parent = parentOf(key);
    // With "/w" allowed without recursion, "/w/a.h" passes because its parent is "/w", but
    // "/w/sub/a.h" has the parent "/w/sub" and does not.
    if (m_folders.contains(parent) || (!m_appDataFolder.isEmpty() && parent == m_appDataFolder))
        return p;
    for (const QString& folder : m_recursiveFolders) {
        if (isBelow(key, folder))
            return p;
    }
    return std::nullopt;
}

std::optional<QString> FileScope::resolveTree(const QString& path) const
{
    const auto p = resolvedPath(path);
    if (!p)
        return std::nullopt;
    const QString key = keyOf(*p);
    QMutexLocker lock(&m_mutex);
    // Single files and folders without recursion are left out on purpose: they say nothing about
    // what lies deeper.
    for (const QString& folder : m_recursiveFolders) {
        if (key == folder || isBelow(key, folder))
            return p;
    }
    return std::nullopt;
}

QString pathNotAllowed(const QString& path)
{
    return QStringLiteral("path not allowed on the configured scope: ") + path;
}

} // namespace zr::host
