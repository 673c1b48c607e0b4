#include "host/internal/handlefiles.h"

#include "files/wholefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

#ifdef __linux__
#include <linux/openat2.h>
#endif

namespace zr::host::handles {

namespace fs = std::filesystem;

namespace {

using Handle = zr::files::FileHandle;

#ifdef O_PATH
constexpr int kWalkFlags = O_PATH; // enough to walk through and act relative to; no read access needed
#else
constexpr int kWalkFlags = O_RDONLY;
#endif

std::atomic_bool g_openat2Allowed {true};

std::unexpected<std::error_code> failed(int code = errno) { return std::unexpected(std::error_code(code, std::generic_category())); }

bool is(const std::error_code& error, int code) { return error == std::error_code(code, std::generic_category()); }

template <typename Call>
auto retryOnInterrupt(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// One component below `folder`, a real folder and not a link.
Outcome<Handle> openFolderEntry(int folder, const char* name)
{
    const int fd = retryOnInterrupt([&] { return ::openat(folder, name, kWalkFlags | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return failed();
    Handle handle(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return failed();
    if (S_ISLNK(status.st_mode)) // O_PATH with O_NOFOLLOW opens the link itself
        return failed(ELOOP);
    if (!S_ISDIR(status.st_mode))
        return failed(ENOTDIR);
    return handle;
}

#ifdef __linux__
// The whole walk in one call; nothing when the kernel has no openat2.
std::optional<Outcome<Handle>> openFolderAtOnce(int root, const fs::path& relative)
{
    if (!g_openat2Allowed.load(std::memory_order_relaxed))
        return std::nullopt;
    open_how how {};
    how.flags = static_cast<std::uint64_t>(kWalkFlags | O_DIRECTORY | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    // EAGAIN: a rename elsewhere raced the lookup, which may be tried again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fd = ::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
        if (fd >= 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    if (fd < 0 && errno == ENOSYS)
        return std::nullopt;
    if (fd < 0)
        return failed();
    return Handle(static_cast<int>(fd));
}
#endif

// The folder at an absolute path, every component a real folder.
Outcome<Handle> openFolder(const fs::path& path)
{
    Handle folder(retryOnInterrupt([] { return ::open("/", kWalkFlags | O_DIRECTORY | O_CLOEXEC); }));
    if (folder.native() < 0)
        return failed();
    const fs::path relative = path.relative_path();
    if (relative.empty())
        return folder;
#ifdef __linux__
    if (auto opened = openFolderAtOnce(folder.native(), relative))
        return std::move(*opened);
#endif
    for (const fs::path& component : relative) {
        if (component.empty() || component == ".")
            continue;
        if (component == "..") // never above where the walk started, as RESOLVE_BENEATH holds too
            return failed(EXDEV);
        auto next = openFolderEntry(folder.native(), component.c_str());
        if (!next)
            return next;
        folder = std::move(*next);
    }
    return folder;
}

// The folder that holds the path's last component, and that component.
struct Place {
    Handle folder;
    std::string name;
};

Outcome<Place> openPlace(const fs::path& path)
{
    if (!path.is_absolute())
        return failed(EINVAL);
    const fs::path name = path.filename();
    if (name.empty()) { // the root: it has no folder of its own
        auto root = openFolder(path);
        if (!root)
            return std::unexpected(root.error());
        return Place {std::move(*root), "."};
    }
    auto folder = openFolder(path.parent_path());
    if (!folder)
        return std::unexpected(folder.error());
    return Place {std::move(*folder), name.native()};
}

// The regular file `name` of `folder`, opened for reading; a link is not followed. The open
// does not wait (a FIFO with no writer would hold it for ever), and anything but a regular
// file is refused before a byte of it is read.
Outcome<Handle> openRegularAt(int folder, const char* name)
{
    Handle file(retryOnInterrupt([&] { return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
    if (file.native() < 0)
        return failed();
    struct stat status {};
    if (::fstat(file.native(), &status) != 0)
        return failed();
    if (S_ISDIR(status.st_mode))
        return failed(EISDIR);
    if (!S_ISREG(status.st_mode))
        return std::unexpected(notARegularFile());
    return file;
}

} // namespace

Outcome<void> writeFile(const fs::path& path, std::string_view bytes)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    return zr::files::replaceWhole(place->folder, place->name, bytes);
}

Outcome<void> removeFile(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    if (::unlinkat(place->folder.native(), place->name.c_str(), 0) != 0)
        return failed();
    return {};
}

Outcome<bool> exists(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return is(place.error(), ENOENT) || is(place.error(), ENOTDIR) ? Outcome<bool>(false) : std::unexpected(place.error());
    struct stat status {};
    if (::fstatat(place->folder.native(), place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    return failed();
}

Outcome<FileInFolder> openFileInFolder(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    auto file = openRegularAt(place->folder.native(), place->name.c_str());
    if (!file)
        return std::unexpected(file.error());
    return FileInFolder {std::move(place->folder), std::move(*file), fs::path(place->name)};
}

void allowOpenat2(bool allowed) { g_openat2Allowed.store(allowed, std::memory_order_relaxed); }

} // namespace zr::host::handles
