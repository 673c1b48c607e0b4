/*
 * Words a report as text: a file that was not read gives its single reason, any other gives its
 * problems under the file's name.
 */
#include "flows/filereport.h"

namespace zr::flows {

std::string FileReport::text() const
{
    switch (unread) {
    case Unread::No: break;
    case Unread::NoSuchFile: return path.toStdString() + ": no such file";
    case Unread::NoSuchRecentFile: return path.toStdString() + ": no such file; it was removed from the recent files";
    case Unread::ReadFailed: return unreadable.toStdString();
    }
    return config::problemLines(fileName.toStdString(), problems);
}

} // namespace zr::flows
