#include "files/wholefile.h"

#include "files/temporaryname.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zr::files {

namespace fs = std::filesystem;

namespace {

std::unexpected<std::error_code> failed(int code = errno) { return std::unexpected(std::error_code(code, std::generic_category())); }

template <typename Call>
auto retryOnInterrupt(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

Outcome<void> writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = retryOnInterrupt([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (written < 0)
            return failed();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

#ifdef O_PATH
constexpr int kFolderFlags = O_PATH; // enough to act relative to; no read access needed
#else
constexpr int kFolderFlags = O_RDONLY;
#endif

} // namespace

bool FileHandle::isOpen() const { return m_handle >= 0; }

bool FileHandle::close()
{
    const bool closed = m_handle < 0 || ::close(m_handle) == 0;
    m_handle = kNone;
    return closed;
}

Outcome<FileHandle> openFolder(const fs::path& path)
{
    const int fd = retryOnInterrupt([&] { return ::open(path.c_str(), kFolderFlags | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return failed();
    return FileHandle(fd);
}

Outcome<void> replaceWhole(const FileHandle& folder, const fs::path& name, std::string_view bytes, TemporaryWatch* watch)
{
    const int at = folder.native();
    fs::path temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = temporaryNameFor(name);
        if (watch)
            watch->making(temporary);
        file = FileHandle(retryOnInterrupt([&] {
            return ::openat(at, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        }));
        const int error = errno;
        if (watch)
            watch->made(file.isOpen());
        if (!file.isOpen() && error != EEXIST)
            return failed(error);
    }
    if (!file.isOpen())
        return failed(EEXIST);

    Outcome<void> done = writeAll(file.native(), bytes);
    struct stat old {};
    if (done && ::fstatat(at, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(file.native(), old.st_mode & 07777); // the replaced file's permissions carry over
    if (done && ::fsync(file.native()) != 0)
        done = failed();
    if (done && !file.close())
        done = failed();
    if (done && ::renameat(at, temporary.c_str(), at, name.c_str()) != 0)
        done = failed();
    if (!done)
        (void)::unlinkat(at, temporary.c_str(), 0);
    if (watch)
        watch->gone();
    return done;
}

} // namespace zr::files
