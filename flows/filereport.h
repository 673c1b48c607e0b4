#pragma once
// What reading a file of the user's has to tell, as values the views word: the file's name
// with each of its problems as the configuration core or the header import found them, or,
// for a file that could not be read at all, the reason the system gave.
#include "config/configfile.h"

#include <QString>

#include <string>
#include <vector>

namespace zr::flows {

struct FileReport {
    // Why a file was not read at all; its problems are empty then.
    enum class Unread {
        No,
        NoSuchFile,       // `path` names no file
        NoSuchRecentFile, // the same for a recent file, which left the recent files
        ReadFailed,       // the system's reason is `unreadable`, as it gave it
    };

    QString fileName;
    std::vector<config::FileProblem> problems;
    Unread unread = Unread::No;
    QString path;
    QString unreadable;

    bool isEmpty() const { return problems.empty() && unread == Unread::No; }
    // As zr540 words it, "name: field: reason" a line, for the developer log and the tests.
    std::string text() const;
};

} // namespace zr::flows
