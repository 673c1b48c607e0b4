#include "host/unzip/internal/outputtree.h"

#include "host/unzip/internal/displaytext.h"
#include "host/unzip/internal/linkstatus.h"
#include "host/unzip/internal/utf8path.h"

#include <cerrno>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zr::host::unzip {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(const fs::path& path) { return "\"" + utf8FromPath(path) + "\""; }

std::string errnoText(int code) { return std::generic_category().message(code); }

// The components of an entry's name as this system splits them, so the walk matches what
// the OS will resolve; the last one left out for a file entry.
std::vector<fs::path> folderComponents(std::string_view name, bool isDirectory)
{
    std::vector<fs::path> components;
    for (const fs::path& component : pathFromUtf8(name))
        if (!component.empty() && component != ".")
            components.push_back(component);
    if (!isDirectory && !components.empty())
        components.pop_back();
    return components;
}

std::string leavesTheFolder(const fs::path& physical)
{
    return "path " + inQuotes(physical) + " leaves the output folder";
}

std::string isALink(const fs::path& physical)
{
    return inQuotes(physical) + " is a symbolic link; refusing to write through it";
}

// A file that cannot be created, named as the progress lines show it.
std::string cannotCreate(const fs::path& folder, std::string_view name, const std::string& reason)
{
    return "cannot create \"" + displayText(utf8FromPath(folder / pathFromUtf8(name))) + "\": " + reason;
}

// An entry is refused rather than renamed: an archive holding itself is no project the
// tool wrote, and the archive must stay whole while it is read.
constexpr std::string_view kIsTheArchive = "it is the archive being unpacked; refusing to replace it";
constexpr std::string_view kNoLongerTheArchive = "its name no longer stands for the archive that was unpacked";

std::string aFileIsInTheWay(const fs::path& physical)
{
    return "cannot create folder " + inQuotes(physical) + ": a file of that name is in the way";
}

} // namespace

#ifdef _WIN32

namespace {

// The system's own words for a failure, in UTF-8: the library's text of a Windows error is in
// the ANSI code page.
std::string errorText(const std::error_code& error)
{
    if (error.category() != std::system_category())
        return error.message();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(error.value()), 0,
                                        reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
        wide.pop_back();
    return wide.empty() ? error.message() : utf8FromPath(fs::path(wide));
}

} // namespace

OutputTree::~OutputTree() = default;

std::expected<void, std::string> OutputTree::prepare(std::string_view name, bool isDirectory)
{
    fs::path physical = m_folder;
    std::vector<std::string> resolved;
    std::string key;
    for (const fs::path& component : folderComponents(name, isDirectory)) {
        physical /= component;
        if (component == "..") {
            // The name check keeps ".." from leaving the folder; hold to that here too.
            if (resolved.empty())
                return std::unexpected(leavesTheFolder(physical));
            resolved.pop_back();
            continue;
        }
        resolved.push_back(utf8FromPath(component));
        key.clear();
        for (const std::string& part : resolved)
            key.append(part).push_back('/');
        if (m_known.contains(key))
            continue;

        std::error_code error;
        fs::file_status status = linkStatus(physical, error);
        if (status.type() == fs::file_type::not_found) {
            if (!fs::create_directory(physical, error) && error)
                return std::unexpected("cannot create folder " + inQuotes(physical) + ": " + errorText(error));
            status = linkStatus(physical, error);
        }
        if (error)
            return std::unexpected("cannot inspect " + inQuotes(physical) + ": " + errorText(error));
        if (fs::is_symlink(status))
            return std::unexpected(isALink(physical));
        if (!fs::is_directory(status))
            return std::unexpected(aFileIsInTheWay(physical));
        m_known.insert(key);
    }
    return {};
}

namespace {

// The file itself, not a link standing at the path; nothing when there is none.
std::optional<OutputTree::FileIdentity> identityOf(const fs::path& path)
{
    const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information {};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return OutputTree::FileIdentity {
        information.dwVolumeSerialNumber,
        (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

} // namespace

std::expected<OutputFile, std::string> OutputTree::createFile(std::string_view name)
{
    if (auto prepared = prepare(name, false); !prepared)
        return std::unexpected(prepared.error());
    const fs::path path = m_folder / pathFromUtf8(name);
    if (m_archive && identityOf(path) == m_archive)
        return std::unexpected(cannotCreate(m_folder, name, std::string(kIsTheArchive)));
    auto file = OutputFile::create(path);
    if (!file)
        return std::unexpected(cannotCreate(m_folder, name, file.error()));
    return file;
}

std::expected<void, std::string> OutputTree::holdArchive(const fs::path& name)
{
    m_archiveName = name;
    m_archive = identityOf(m_folder / name);
    if (!m_archive)
        return std::unexpected(errorText(std::error_code(static_cast<int>(GetLastError()), std::system_category())));
    return {};
}

std::expected<void, std::string> OutputTree::removeArchive()
{
    const fs::path path = m_folder / m_archiveName;
    if (!m_archive || identityOf(path) != m_archive)
        return std::unexpected(std::string(kNoLongerTheArchive));
    std::error_code error;
    if (!fs::remove(path, error) && !error)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
        return std::unexpected(errorText(error));
    return {};
}

#else

namespace {

#ifdef O_PATH
constexpr int kWalkFlags = O_PATH; // enough to walk through and create in
#else
constexpr int kWalkFlags = O_RDONLY;
#endif

// The file itself, not a link standing at the name; nothing when there is none.
std::optional<OutputTree::FileIdentity> identityAt(int folder, const fs::path& name)
{
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return OutputTree::FileIdentity {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

int openEntry(int folder, const fs::path& name, int flags)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

OutputTree::~OutputTree()
{
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
}

std::expected<int, std::string> OutputTree::folderHandle()
{
    if (m_folderHandle < 0) {
        const fs::path folder = m_folder.empty() ? fs::path(".") : m_folder;
        m_folderHandle = openEntry(AT_FDCWD, folder, kWalkFlags | O_DIRECTORY);
        if (m_folderHandle < 0)
            return std::unexpected("cannot open the output folder " + inQuotes(folder) + ": " + errnoText(errno));
    }
    return m_folderHandle;
}

std::expected<int, std::string> OutputTree::openFolders(std::string_view name, bool isDirectory)
{
    const auto base = folderHandle();
    if (!base)
        return std::unexpected(base.error());
    // The handles walked into, the innermost last; ".." steps back out of one.
    std::vector<int> walked;
    const auto closeWalked = [&walked] {
        for (const int fd : walked)
            ::close(fd);
    };
    fs::path physical = m_folder;
    for (const fs::path& component : folderComponents(name, isDirectory)) {
        physical /= component;
        if (component == "..") {
            // The name check keeps ".." from leaving the folder; hold to that here too.
            if (walked.empty())
                return std::unexpected(leavesTheFolder(physical));
            ::close(walked.back());
            walked.pop_back();
            continue;
        }
        const int folder = walked.empty() ? *base : walked.back();
        int next = openEntry(folder, component, kWalkFlags | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(folder, component.c_str(), 0777) != 0 && errno != EEXIST) {
                const int error = errno;
                closeWalked();
                return std::unexpected("cannot create folder " + inQuotes(physical) + ": " + errnoText(error));
            }
            next = openEntry(folder, component, kWalkFlags | O_NOFOLLOW);
        }
        struct stat status {};
        const int error = next < 0 ? errno : ::fstat(next, &status) != 0 ? errno : 0;
        if (next >= 0)
            walked.push_back(next);
        if (error == ELOOP || (error == 0 && S_ISLNK(status.st_mode))) { // O_PATH opens the link itself
            closeWalked();
            return std::unexpected(isALink(physical));
        }
        if (error != 0) {
            closeWalked();
            return std::unexpected("cannot inspect " + inQuotes(physical) + ": " + errnoText(error));
        }
        if (!S_ISDIR(status.st_mode)) {
            closeWalked();
            return std::unexpected(aFileIsInTheWay(physical));
        }
    }
    if (walked.empty()) {
        const int folder = openEntry(*base, ".", kWalkFlags | O_DIRECTORY);
        if (folder < 0)
            return std::unexpected("cannot open the output folder: " + errnoText(errno));
        return folder;
    }
    const int innermost = walked.back();
    walked.pop_back();
    closeWalked();
    return innermost;
}

std::expected<void, std::string> OutputTree::prepare(std::string_view name, bool isDirectory)
{
    const auto folder = openFolders(name, isDirectory);
    if (!folder)
        return std::unexpected(folder.error());
    ::close(*folder);
    return {};
}

std::expected<OutputFile, std::string> OutputTree::createFile(std::string_view name)
{
    fs::path leaf;
    for (const fs::path& component : pathFromUtf8(name))
        if (!component.empty())
            leaf = component;
    if (leaf.empty())
        return std::unexpected(std::string("the entry's name is empty"));
    const auto folder = openFolders(name, false);
    if (!folder)
        return std::unexpected(folder.error());
    if (m_archive && identityAt(*folder, leaf) == m_archive) {
        ::close(*folder);
        return std::unexpected(cannotCreate(m_folder, name, std::string(kIsTheArchive)));
    }
    auto file = OutputFile::create(*folder, leaf);
    ::close(*folder);
    if (!file)
        return std::unexpected(cannotCreate(m_folder, name, file.error()));
    return file;
}

std::expected<void, std::string> OutputTree::holdArchive(const fs::path& name)
{
    const auto folder = folderHandle();
    if (!folder)
        return std::unexpected(folder.error());
    m_archiveName = name;
    m_archive = identityAt(*folder, name);
    if (!m_archive)
        return std::unexpected(errnoText(errno));
    return {};
}

std::expected<void, std::string> OutputTree::removeArchive()
{
    const auto folder = folderHandle();
    if (!folder)
        return std::unexpected(folder.error());
    if (!m_archive || identityAt(*folder, m_archiveName) != m_archive)
        return std::unexpected(std::string(kNoLongerTheArchive));
    if (::unlinkat(*folder, m_archiveName.c_str(), 0) != 0)
        return std::unexpected(errnoText(errno));
    return {};
}

#endif

} // namespace zr::host::unzip
