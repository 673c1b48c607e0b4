#include "cli/namedoutput.h"

#include "base/utf8.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

std::unexpected<Failure> cannotWrite(std::string_view shownName, int error)
{
    return fail(kFailed, fmt::format("{}: cannot write: {}", shownName, std::strerror(error)));
}

bool writeAll(int fd, std::string_view bytes)
{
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

// Writes and closes `fd`; the failure names the output.
Outcome<void> writeAndClose(int fd, std::string_view bytes, std::string_view shownName)
{
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return cannotWrite(shownName, written ? errno : writeError);
    return {};
}

// True when `name` is the file the program's standard output already goes to, as
// /dev/stdout is: written through the stream, it keeps the shell's redirection (an
// appending one too) instead of being replaced.
bool isStandardOutput(const std::string& name)
{
    struct stat named {};
    struct stat output {};
    return ::stat(name.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0
        && named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

Outcome<void> writeToStream(std::ostream& stream, std::string_view bytes)
{
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.flush();
    if (!stream)
        return fail(kFailed, "standard output: cannot write");
    return {};
}

// A socket in the file system is written by connecting to it.
int connectedSocket(const std::string& name)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A device, a pipe or a socket: there is nothing to replace, the bytes go straight in.
Outcome<void> writeDirectly(const std::string& name, const struct stat& info, std::string_view bytes,
                            std::string_view shownName)
{
    int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO && S_ISSOCK(info.st_mode))
        fd = connectedSocket(name);
    if (fd < 0)
        return cannotWrite(shownName, errno);
    return writeAndClose(fd, bytes, shownName);
}

// Where the links at the end of `path` lead, one after the other; `path` itself when it is
// no link. A link to nothing leads to where its file will be.
Outcome<fs::path> linkTarget(fs::path path, std::string_view shownName)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return cannotWrite(shownName, error.value());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return cannotWrite(shownName, ELOOP);
}

} // namespace

Outcome<void> writeNamedOutput(const std::string& name, std::string_view bytes, std::ostream& standardOutput)
{
    if (name == "-" || isStandardOutput(name))
        return writeToStream(standardOutput, bytes);
    const std::string shownName = zr::toValidUtf8(name);
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode))
            return cannotWrite(shownName, EISDIR);
        return writeDirectly(name, info, bytes, shownName);
    }
    const auto target = linkTarget(name, shownName);
    if (!target)
        return std::unexpected(target.error());
    return replaceFileWhole(*target, bytes, shownName);
}

} // namespace zr::cli
