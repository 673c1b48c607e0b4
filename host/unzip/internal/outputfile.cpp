/*
 * Writes a file under a temporary name in its destination folder and renames it into place on
 * commit, so what stands at the final name is untouched until the new content is complete. create
 * refuses a link or folder at that name and opens the temporary file, write appends to it, and
 * commit closes and renames it. A non-empty m_temporary marks a file still pending: discard, which
 * the destructor and failed commits run, deletes it. The Windows half works with whole paths, the
 * POSIX half with names relative to a folder descriptor.
 */
#include "host/unzip/internal/outputfile.h"

#include "host/unzip/internal/linkstatus.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zr::host::unzip {

namespace {

std::string errnoText(int code) { return std::generic_category().message(code); }

constexpr std::string_view kLinkRefused = "it is a symbolic link; refusing to write through it";

// A fresh name for a file being written; created exclusively, so a name already taken is
// only tried again, never reused.
std::filesystem::path temporaryName()
{
    // The counter starts at a random value so that separate runs seldom meet, and is atomic so
    // that threads draw different names. Its step is odd, so it passes through all 32-bit values
    // before one repeats: after 00000001 comes 9e3779ba.
    static std::atomic<std::uint32_t> counter {std::random_device {}()};
    return fmt::format(".zr540-unzip-{:08x}", counter.fetch_add(0x9E3779B9u));
}

// Bounds the search for a free temporary name, so that create fails with the "exists" error
// instead of looping forever.
constexpr int kTries = 100;

} // namespace

// exchange leaves the source with no handle and an empty temporary name; otherwise its destructor
// would close the descriptor and delete the file that now belong to this object.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1)),
#ifndef _WIN32
      m_folder(std::exchange(other.m_folder, -1)),
      m_temporary(std::exchange(other.m_temporary, {})),
      m_name(std::move(other.m_name))
#else
      m_temporary(std::exchange(other.m_temporary, {})),
      m_path(std::move(other.m_path))
#endif
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        // The file held so far is dropped first, while its handle and names are still known; if
        // uncommitted, its temporary file is deleted.
        discard();
        m_handle = std::exchange(other.m_handle, -1);
        m_temporary = std::exchange(other.m_temporary, {});
#ifdef _WIN32
        m_path = std::move(other.m_path);
#else
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
#endif
    }
    return *this;
}

OutputFile::~OutputFile() { discard(); }

std::expected<void, std::string> OutputFile::write(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
#ifdef _WIN32
        // _write takes an unsigned count but returns an int, so a piece of at most 1 GiB keeps the
        // result in range.
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(data.size(), 1u << 30));
        const int written = ::_write(m_handle, data.data(), piece);
#else
        const ssize_t written = ::write(m_handle, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
#endif
        if (written < 0)
            return std::unexpected(errnoText(errno));
        // A call may take only part of the data; the rest goes round again, so 100 bytes of which
        // 60 were written leave a span of 40.
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

#ifdef _WIN32

std::expected<OutputFile, std::string> OutputFile::create(const std::filesystem::path& path)
{
    // _wopen has no way to refuse a link, so look first.
    std::error_code error;
    const std::filesystem::file_status status = linkStatus(path, error);
    if (std::filesystem::is_symlink(status))
        return std::unexpected(std::string(kLinkRefused));
    if (std::filesystem::is_directory(status))
        return std::unexpected(errnoText(EISDIR));
    OutputFile file;
    for (int attempt = 0; attempt < kTries && file.m_handle < 0; ++attempt) {
        // The temporary file sits in the target's own folder, so commit is a rename within one
        // volume and copies no data.
        file.m_temporary = path.parent_path() / temporaryName();
        file.m_handle = _wopen(file.m_temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                               _S_IREAD | _S_IWRITE);
        if (file.m_handle < 0 && errno != EEXIST)
            break;
    }
    if (file.m_handle < 0) {
        // No file was created under this name, and it may be somebody else's; clearing it keeps
        // the destructor from deleting that file.
        file.m_temporary.clear();
        return std::unexpected(errnoText(errno));
    }
    file.m_path = path;
    return file;
}

std::expected<void, std::string> OutputFile::commit()
{
    if (m_temporary.empty())
        return {};
    // The handle is given up before the result is known, so discard cannot close it a second time
    // when closing fails.
    const int status = ::_close(std::exchange(m_handle, -1));
    const int closeError = errno;
    if (status != 0) {
        discard();
        return std::unexpected(errnoText(closeError));
    }
    if (!MoveFileExW(m_temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // The text is fetched before discard, whose DeleteFileW could overwrite the last error.
        const std::string why = std::system_category().message(static_cast<int>(GetLastError()));
        discard();
        return std::unexpected(why);
    }
    m_temporary.clear();
    return {};
}

void OutputFile::discard()
{
    if (m_handle >= 0)
        ::_close(std::exchange(m_handle, -1));
    if (!m_temporary.empty())
        DeleteFileW(std::exchange(m_temporary, {}).c_str());
}

#else

std::expected<OutputFile, std::string> OutputFile::create(const std::filesystem::path& path)
{
    const std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
#ifdef O_PATH
    const int folder = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    if (folder < 0)
        return std::unexpected(errnoText(errno));
    // The other create duplicates the folder descriptor for the file it returns, so this one can
    // be closed whether or not that succeeds.
    auto file = create(folder, path.filename());
    ::close(folder);
    return file;
}

std::expected<OutputFile, std::string> OutputFile::create(int folder, const std::filesystem::path& name)
{
    struct stat status {};
    // A failing fstatat is no error here: usually nothing has the name yet.
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return std::unexpected(std::string(kLinkRefused));
        if (S_ISDIR(status.st_mode))
            return std::unexpected(errnoText(EISDIR));
    }
    OutputFile file;
    // A descriptor of its own lets the file rename or unlink its temporary name later, even after
    // the caller has closed folder.
    file.m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (file.m_folder < 0)
        return std::unexpected(errnoText(errno));
    for (int attempt = 0; attempt < kTries && file.m_handle < 0; ++attempt) {
        file.m_temporary = temporaryName();
        do {
            file.m_handle = ::openat(file.m_folder, file.m_temporary.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (file.m_handle < 0 && errno == EINTR);
        if (file.m_handle < 0 && errno != EEXIST)
            break;
    }
    if (file.m_handle < 0) {
        // errno is saved at once, because later calls may change it before the text is made.
        const int error = errno;
        file.m_temporary.clear();
        return std::unexpected(errnoText(error));
    }
    file.m_name = name;
    return file;
}

std::expected<void, std::string> OutputFile::commit()
{
    if (m_temporary.empty())
        return {};
    if (::close(std::exchange(m_handle, -1)) != 0) {
        const int error = errno;
        discard();
        return std::unexpected(errnoText(error));
    }
    // rename replaces a link standing at the name rather than follows it; the one create
    // found refused, one put there since is replaced, never written through.
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) {
        const int error = errno;
        discard();
        return std::unexpected(errnoText(error));
    }
    // With the name cleared, the destructor has nothing to unlink, and a second commit returns
    // success without doing anything.
    m_temporary.clear();
    ::close(std::exchange(m_folder, -1));
    return {};
}

void OutputFile::discard()
{
    if (m_handle >= 0)
        ::close(std::exchange(m_handle, -1));
    // unlinkat needs m_folder, so the folder is closed last.
    if (!m_temporary.empty() && m_folder >= 0)
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
    m_temporary.clear();
    if (m_folder >= 0)
        ::close(std::exchange(m_folder, -1));
}

#endif

} // namespace zr::host::unzip
