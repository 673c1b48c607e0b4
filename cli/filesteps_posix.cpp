/*
 * Wraps single POSIX calls so that each gives 0 or the errno value of its failure. errno is read
 * straight after the failed call, before another call can overwrite it.
 */
#include "cli/filesteps.h"

#include "base/utf8.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::cli {

namespace fs = std::filesystem;

// A path's bytes are the name as the system keeps it; they pass unchanged both ways.
fs::path pathFromUtf8(std::string_view text)
{
    return fs::path(std::string(text));
}

std::string utf8FromPath(const fs::path& path)
{
    return path.string();
}

std::string shownPath(const fs::path& path)
{
    return zr::toValidUtf8(path.string());
}

int entryKindAt(const fs::path& path, EntryKind& kind, Links links)
{
    struct stat info {};
    const int got = links == Links::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (got != 0) {
        // A name that is not there is an answer, not an error, and so is a dangling link when
        // followed. Other failures also set Missing but return their error, so check the result
        // before `kind`.
        kind = EntryKind::Missing;
        return errno == ENOENT ? 0 : errno;
    }
    kind = S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
    return 0;
}

int makeFolder(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int movePath(const fs::path& from, const fs::path& to)
{
    // A move to another file system fails with EXDEV; nothing is copied.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int removeEmptyFolder(const fs::path& path)
{
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

int makeUniqueFolder(std::string& pattern)
{
    // mkdtemp writes the chosen characters into the string's own buffer.
    return ::mkdtemp(pattern.data()) != nullptr ? 0 : errno;
}

int errnoOf(const std::error_code& error)
{
    return error.value();
}

} // namespace zr::cli
