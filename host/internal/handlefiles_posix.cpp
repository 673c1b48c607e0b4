#include "host/internal/handlefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#ifdef __linux__
#include <linux/openat2.h>
#endif

namespace zr::host::handles {

namespace fs = std::filesystem;

namespace {

// An open descriptor, closed when dropped.
class Handle final {
public:
    Handle() = default;
    explicit Handle(int fd) : m_fd(fd) {}
    Handle(Handle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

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
    if (folder.fd() < 0)
        return failed();
    const fs::path relative = path.relative_path();
    if (relative.empty())
        return folder;
#ifdef __linux__
    if (auto opened = openFolderAtOnce(folder.fd(), relative))
        return std::move(*opened);
#endif
    for (const fs::path& component : relative) {
        if (component.empty() || component == ".")
            continue;
        if (component == "..") // never above where the walk started, as RESOLVE_BENEATH holds too
            return failed(EXDEV);
        auto next = openFolderEntry(folder.fd(), component.c_str());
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

std::string temporaryName(const std::string& target)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random {std::random_device {}()};
    std::string name = "." + target.substr(0, 200) + ".";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (int i = 0; i < 8; ++i)
        name.push_back(kLetters[pick(random)]);
    return name;
}

// Writes a new file beside `place.name` through `fill` and puts it in place in one rename.
template <typename Fill>
Outcome<void> replaceWhole(const Place& place, Fill fill)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(place.name);
        fd = retryOnInterrupt([&] {
            return ::openat(place.folder.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd < 0 && errno != EEXIST)
            return failed();
    }
    if (fd < 0)
        return failed(EEXIST);

    Handle file(fd);
    Outcome<void> done = fill(fd);
    struct stat old {};
    if (done && ::fstatat(place.folder.fd(), place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777); // the replaced file's permissions carry over
    if (done && ::fsync(fd) != 0)
        done = failed();
    if (done && ::close(file.release()) != 0)
        done = failed();
    if (done && ::renameat(place.folder.fd(), temporary.c_str(), place.folder.fd(), place.name.c_str()) != 0)
        done = failed();
    if (!done)
        (void)::unlinkat(place.folder.fd(), temporary.c_str(), 0);
    return done;
}

Outcome<void> removeContents(int folder);

// Removes one entry of `folder`, whatever it is by the time it is reached.
Outcome<void> removeEntry(int folder, const char* name)
{
    // An entry that turns from a folder into a file or a link under our feet is tried again;
    // a link is removed itself, never what it points to.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
            return {};
        if (errno != EISDIR && errno != EPERM)
            return failed();
        const int unlinkError = errno;
        const int fd = retryOnInterrupt([&] { return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
        if (fd < 0) {
            if (errno == ENOTDIR && unlinkError == EPERM) // a file that may not be removed
                return failed(EPERM);
            if (errno == ELOOP || errno == ENOTDIR || errno == ENOENT)
                continue;
            return failed();
        }
        Handle child(fd);
        if (auto emptied = removeContents(child.fd()); !emptied)
            return emptied;
        if (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT)
            return {};
        if (errno != ENOTEMPTY && errno != EEXIST)
            return failed();
    }
    return failed(EBUSY);
}

// Calls `visit` with the folder's descriptor and the name of each entry but "." and "..".
// Takes `listing`, the folder opened for reading, and closes it.
template <typename Visit>
Outcome<void> forEachEntry(int listing, Visit visit)
{
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        const int error = errno;
        ::close(listing);
        return failed(error);
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            visit(::dirfd(dir), entry->d_name);
        errno = 0; // a visit may set it: only the listing's own failure counts
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        return failed(readError);
    return {};
}

Outcome<void> removeContents(int folder)
{
    const int listing = retryOnInterrupt([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (listing < 0)
        return failed();
    std::vector<std::string> names;
    if (auto listed = forEachEntry(listing, [&names](int, const char* name) { names.emplace_back(name); }); !listed)
        return listed;
    for (const std::string& name : names) {
        if (auto removed = removeEntry(folder, name.c_str()); !removed)
            return removed;
    }
    return {};
}

} // namespace

namespace {

// Reads `fd` to its end, handing each chunk to `take`; stops at the first failure of either.
template <typename Take>
Outcome<void> readAll(int fd, Take take)
{
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(fd, chunk.data(), chunk.size()); });
        if (count < 0)
            return failed();
        if (count == 0)
            return {};
        if (auto taken = take(std::string_view(chunk.data(), static_cast<std::size_t>(count))); !taken)
            return taken;
    }
}

// The regular file `name` of `folder`, opened for reading; a link is not followed. The open
// does not wait (a FIFO with no writer would hold it for ever), and anything but a regular
// file is refused before a byte of it is read.
Outcome<Handle> openRegularAt(int folder, const char* name)
{
    Handle file(retryOnInterrupt([&] { return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
    if (file.fd() < 0)
        return failed();
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0)
        return failed();
    if (S_ISDIR(status.st_mode))
        return failed(EISDIR);
    if (!S_ISREG(status.st_mode))
        return std::unexpected(notARegularFile());
    return file;
}

// The file at `path`, opened for reading through its folder's handle.
Outcome<Handle> openToRead(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    return openRegularAt(place->folder.fd(), place->name.c_str());
}

} // namespace

Outcome<std::string> readFile(const fs::path& path)
{
    auto opened = openToRead(path);
    if (!opened)
        return std::unexpected(opened.error());
    std::string bytes;
    const auto read = readAll(opened->fd(), [&bytes](std::string_view chunk) -> Outcome<void> {
        bytes.append(chunk);
        return {};
    });
    if (!read)
        return std::unexpected(read.error());
    return bytes;
}

Outcome<void> writeFile(const fs::path& path, std::string_view bytes)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    return replaceWhole(*place, [bytes](int fd) { return writeAll(fd, bytes); });
}

Outcome<void> copyFile(const fs::path& from, const fs::path& to)
{
    auto opened = openToRead(from);
    if (!opened)
        return std::unexpected(opened.error());
    const Handle& file = *opened;
    struct stat read {};
    if (::fstat(file.fd(), &read) != 0)
        return failed();

    auto target = openPlace(to);
    if (!target)
        return std::unexpected(target.error());
    struct stat written {};
    if (::fstatat(target->folder.fd(), target->name.c_str(), &written, AT_SYMLINK_NOFOLLOW) == 0 &&
        written.st_dev == read.st_dev && written.st_ino == read.st_ino)
        return {};
    return replaceWhole(*target, [&file](int fd) {
        return readAll(file.fd(), [fd](std::string_view chunk) { return writeAll(fd, chunk); });
    });
}

Outcome<std::vector<FolderEntry>> listFolder(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    const int listing = retryOnInterrupt([&] {
        return ::openat(place->folder.fd(), place->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (listing < 0)
        return failed();
    std::vector<FolderEntry> entries;
    const auto listed = forEachEntry(listing, [&entries](int folder, const char* name) {
        struct stat status {};
        const bool isDirectory = ::fstatat(folder, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        entries.push_back({fs::path(name), isDirectory});
    });
    if (!listed)
        return std::unexpected(listed.error());
    return entries;
}

Outcome<void> makeFolder(const fs::path& path, bool recursive)
{
    if (!recursive) {
        auto place = openPlace(path);
        if (!place)
            return std::unexpected(place.error());
        if (::mkdirat(place->folder.fd(), place->name.c_str(), 0777) != 0)
            return failed();
        return {};
    }
    Handle folder(retryOnInterrupt([] { return ::open("/", kWalkFlags | O_DIRECTORY | O_CLOEXEC); }));
    if (folder.fd() < 0)
        return failed();
    for (const fs::path& component : path.relative_path()) {
        if (component.empty() || component == ".")
            continue;
        if (component == "..")
            return failed(EXDEV);
        auto next = openFolderEntry(folder.fd(), component.c_str());
        if (!next && is(next.error(), ENOENT)) {
            if (::mkdirat(folder.fd(), component.c_str(), 0777) != 0 && errno != EEXIST)
                return failed();
            next = openFolderEntry(folder.fd(), component.c_str());
        }
        if (!next)
            return std::unexpected(next.error());
        folder = std::move(*next);
    }
    return {};
}

Outcome<void> removeFolder(const fs::path& path, bool recursive)
{
    auto place = openPlace(path);
    if (!place)
        return recursive && is(place.error(), ENOENT) ? Outcome<void>() : std::unexpected(place.error());
    if (recursive) {
        Handle folder(retryOnInterrupt([&] {
            return ::openat(place->folder.fd(), place->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }));
        if (folder.fd() < 0)
            return errno == ENOENT ? Outcome<void>() : failed();
        if (auto emptied = removeContents(folder.fd()); !emptied)
            return emptied;
    }
    if (::unlinkat(place->folder.fd(), place->name.c_str(), AT_REMOVEDIR) != 0)
        return failed();
    return {};
}

Outcome<void> removeFile(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    if (::unlinkat(place->folder.fd(), place->name.c_str(), 0) != 0)
        return failed();
    return {};
}

Outcome<void> rename(const fs::path& from, const fs::path& to)
{
    auto source = openPlace(from);
    if (!source)
        return std::unexpected(source.error());
    auto target = openPlace(to);
    if (!target)
        return std::unexpected(target.error());
    const int sourceFolder = source->folder.fd();
    const int targetFolder = target->folder.fd();
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, sourceFolder, source->name.c_str(), targetFolder, target->name.c_str(), kNoReplace) == 0)
        return {};
    if (errno != ENOSYS && errno != EINVAL) // EINVAL: the file system cannot promise it
        return failed();
#endif
    struct stat existing {};
    if (::fstatat(targetFolder, target->name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return failed(EEXIST);
    if (::renameat(sourceFolder, source->name.c_str(), targetFolder, target->name.c_str()) != 0)
        return failed();
    return {};
}

Outcome<bool> exists(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return is(place.error(), ENOENT) || is(place.error(), ENOTDIR) ? Outcome<bool>(false) : std::unexpected(place.error());
    struct stat status {};
    if (::fstatat(place->folder.fd(), place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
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
    auto file = openRegularAt(place->folder.fd(), place->name.c_str());
    if (!file)
        return std::unexpected(file.error());
    return FileInFolder {OpenHandle(place->folder.release()), OpenHandle(file->release()), fs::path(place->name)};
}

OpenHandle& OpenHandle::operator=(OpenHandle&& other) noexcept
{
    if (this != &other) {
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = std::exchange(other.m_handle, kNone);
    }
    return *this;
}

OpenHandle::~OpenHandle()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

void allowOpenat2(bool allowed) { g_openat2Allowed.store(allowed, std::memory_order_relaxed); }

} // namespace zr::host::handles
