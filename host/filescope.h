#pragma once
// The places the views may read and write: entries directly inside the application-data
// folder, files the user picked or dropped, and folders the user picked or dropped with
// their direct entries (everything below them when recursive access was asked). The scope
// only grows during a run. A path is resolved the way the system will take it before the
// test (see filescopepath.h), and the file commands act on that resolved path, so neither
// "..", nor a symbolic link, nor a NUL can make the checked path differ from the used one.
// They reach it through folder handles without following any link (handlefiles.h), so
// that a folder swapped for a link after the check is not followed. On Windows the path is
// read as Win32 reads it (windowspathrules.h) and compared as Windows compares names,
// ignoring case.
#include <QMutex>
#include <QSet>
#include <QString>

#include <optional>

namespace zr::host {

class FileScope final {
public:
    explicit FileScope(const QString& appDataFolder = {});

    void allowFile(const QString& path);
    void allowFolder(const QString& path, bool recursive);

    // The resolved path to act on when path lies in the scope; nothing when it does not,
    // or when it cannot be resolved (a NUL, a name the system cannot represent, a link that
    // cannot be followed).
    std::optional<QString> resolve(const QString& path) const;
    bool allows(const QString& path) const { return resolve(path).has_value(); }
    // The same for the path with everything below it: only a folder with recursive access,
    // or a path below one, grants a whole tree.
    std::optional<QString> resolveTree(const QString& path) const;

    static std::optional<QString> resolvedPath(const QString& path);

private:
    mutable QMutex m_mutex; // file commands test the scope from worker threads
    QString m_appDataFolder;          // its entries, not the folder itself
    QSet<QString> m_files;
    QSet<QString> m_folders;          // the folder and its direct entries
    QSet<QString> m_recursiveFolders; // everything below
};

// The error a refused path is answered with.
QString pathNotAllowed(const QString& path);

} // namespace zr::host
