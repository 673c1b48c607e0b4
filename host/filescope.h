#pragma once
// The places the views may read and write: entries directly inside the application-data
// folder, files the user picked or dropped, and folders the user picked or dropped with
// their direct entries (everything below them when recursive access was asked). The scope
// only grows during a run. Paths are normalised before the test, so ".." or a symbolic link
// inside a scoped folder cannot reach outside it.
#include <QMutex>
#include <QSet>
#include <QString>

namespace zr::host {

class FileScope final {
public:
    explicit FileScope(const QString& appDataFolder = {});

    void allowFile(const QString& path);
    void allowFolder(const QString& path, bool recursive);

    bool allows(const QString& path) const;

    // The path with "." and ".." resolved and every symbolic link of its existing part
    // followed; the missing tail is appended as written.
    static QString normalised(const QString& path);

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
