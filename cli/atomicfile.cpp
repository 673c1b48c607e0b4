/*
 * Writes bytes to a hidden temporary file beside the target, flushes and closes it, then renames
 * it over the target. A failure after the temporary file exists removes it and leaves the old
 * target as it was.
 */
#include "atomicfile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

std::unexpected<Failure> cannotWrite(const fs::path& path, int error)
{
    return fail(kFailed, fmt::format("{}: cannot write: {}", path.string(), std::strerror(error)));
}

bool writeAll(int fd, std::string_view bytes)
{
    // One write may take only part of the bytes, so the loop drops what was taken and goes on; an
    // interrupted call is repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Outcome<void> writeFileAtomically(const fs::path& path, std::string_view bytes)
{
    // For out.h the template is ./.out.h.XXXXXX; rename works only within one file system.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return cannotWrite(path, errno);
    // mkstemp makes the file readable by its owner only; an output file gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close can overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return cannotWrite(path, written ? errno : writeError);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return cannotWrite(path, renameError);
    }
    return {};
}

} // namespace zr::cli
