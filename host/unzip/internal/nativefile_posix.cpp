/*
 * Wraps POSIX descriptors in a move-only owner and opens, examines and reads files through them.
 * openToRead hands back a descriptor without judging what kind of file it is; regularFileFacts
 * answers that, and readAt then fetches bytes by absolute offset. System failures come back as the
 * text for errno, and both open functions retry when a signal interrupts them.
 */
#include "host/unzip/internal/nativefile.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::host::unzip {

namespace {

std::string errnoText(int code) { return std::generic_category().message(code); }

} // namespace

OwnedHandle::OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, kNoHandle)) {}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed before it is overwritten, or it would leak; 0 is a
        // valid descriptor, hence >= 0.
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

OwnedHandle::~OwnedHandle()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

bool OwnedHandle::isOpen() const { return m_handle >= 0; }

std::expected<RegularFile, std::string> regularFileFacts(NativeHandle file)
{
    struct stat status {};
    // fstat asks the open descriptor, so the answer stays about this file even if its name is
    // given to another meanwhile.
    if (::fstat(file, &status) != 0)
        return std::unexpected(errnoText(errno));
    if (S_ISDIR(status.st_mode))
        return std::unexpected(errnoText(EISDIR));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(std::string("it is not a regular file"));
    return RegularFile {static_cast<std::uint64_t>(status.st_size),
                        {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
}

std::expected<std::size_t, std::string> readAt(NativeHandle file, std::uint64_t offset, std::span<std::uint8_t> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        // pread may return less than asked, so the loop goes on until 0 marks the end: a 10-byte
        // file read at offset 6 into 8 bytes gives 4, then 0, and the result is 4.
        const ssize_t count = ::pread(file, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(errnoText(errno));
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

std::expected<OwnedHandle, std::string> openFolderAt(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.empty() ? std::filesystem::path(".") : path;
#ifdef O_PATH
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC; // enough to walk through and create in
#else
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), kFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::unexpected(errnoText(errno));
    return OwnedHandle(fd);
}

std::expected<OwnedHandle, std::string> openToRead(NativeHandle folder, const std::filesystem::path& name)
{
    int fd = -1;
    do {
        // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal; O_NOFOLLOW
        // makes a link fail with ELOOP, which gets its own text below.
        fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::unexpected(errno == ELOOP ? std::string("it is a symbolic link; refusing to follow it") : errnoText(errno));
    return OwnedHandle(fd);
}

} // namespace zr::host::unzip
