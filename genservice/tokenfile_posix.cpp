#include "genservice/tokenfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace zr::genservice {

namespace {


class OpenFile final {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::string> readTokenFile(const std::string& path)
{
    // Without blocking: a FIFO put in its place cannot hold the start up.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0)
        return Error(fmt::format("{}: {}", path, std::strerror(errno)));
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0)
        return Error(fmt::format("{}: {}", path, std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        return Error(fmt::format("{}: not a regular file", path));
    if ((status.st_mode & 077) != 0)
        return Error(fmt::format("{}: others than its owner may read or write it (mode {:04o}); "
                                 "chmod 600 it",
                                 path, status.st_mode & 07777));
    std::string text(kMaxTokenFileBytes + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd(), text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error(fmt::format("{}: {}", path, std::strerror(errno)));
        if (got == 0 || (have += static_cast<std::size_t>(got)) == text.size())
            break;
    }
    if (have > kMaxTokenFileBytes)
        return Error(fmt::format("{}: larger than {} bytes", path, kMaxTokenFileBytes));
    text.resize(have);
    const auto token = tokenOfText(text);
    if (!token)
        return Error(fmt::format("{}: {}", path, token.error()));
    return token;
}

} // namespace zr::genservice
