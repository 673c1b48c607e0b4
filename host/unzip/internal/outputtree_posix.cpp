// The output tree and its files on POSIX systems: every name is opened relative to the
// handle of its folder (openat and friends), never following a link.
#include "host/unzip/internal/outputtree.h"

#include "host/unzip/internal/outputtexts.h"
#include "host/unzip/internal/utf8path.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::host::unzip {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int code) { return std::generic_category().message(code); }

#ifdef O_PATH
constexpr int kWalkFlags = O_PATH; // enough to walk through and create in
#else
constexpr int kWalkFlags = O_RDONLY;
#endif

// Folders kept open at once; an archive of more starts the walks again from the top.
constexpr std::size_t kMostReached = 256;

int openEntry(int folder, const fs::path& name, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The file itself, not a link standing at the name; nothing when there is none.
std::optional<FileIdentity> identityAt(int folder, const fs::path& name)
{
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return FileIdentity {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// A fresh name for a file being written; created exclusively, so a name already taken is
// only tried again, never reused.
fs::path temporaryName()
{
    static std::atomic<std::uint32_t> counter {std::random_device {}()};
    return fmt::format(".zr540-unzip-{:08x}", counter.fetch_add(0x9E3779B9u));
}

} // namespace

std::expected<OutputTree::FolderRef, std::string> OutputTree::openFolders(std::string_view name, bool isDirectory)
{
    if (m_folder < 0)
        return std::unexpected(m_openError);
    if (m_reached.size() >= kMostReached)
        m_reached.clear();
    std::vector<std::string> resolved;
    std::string key;
    const auto keyOf = [&resolved] {
        std::string joined;
        for (const std::string& part : resolved)
            joined.append(part).push_back('/');
        return joined;
    };
    int current = m_folder;
    std::shared_ptr<const OwnedHandle> keep;
    fs::path physical = m_shown;
    for (const fs::path& component : folderComponents(name, isDirectory)) {
        physical /= component;
        if (component == "..") {
            // The name check keeps ".." from leaving the folder; hold to that here too.
            if (resolved.empty())
                return std::unexpected(leavesTheFolder(physical));
            resolved.pop_back();
            key = keyOf();
            keep = key.empty() ? nullptr : m_reached.at(key);
            current = key.empty() ? m_folder : keep->get();
            continue;
        }
        resolved.push_back(component.native());
        key.append(component.native()).push_back('/');
        if (const auto known = m_reached.find(key); known != m_reached.end()) {
            keep = known->second;
            current = keep->get();
            continue;
        }
        // O_DIRECTORY with O_NOFOLLOW opens neither a link nor a file: what stands there is
        // only looked at when the open fails.
        int next = openEntry(current, component, kWalkFlags | O_DIRECTORY | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(current, component.c_str(), 0777) != 0 && errno != EEXIST)
                return std::unexpected("cannot create folder " + inQuotes(physical) + ": " + errnoText(errno));
            next = openEntry(current, component, kWalkFlags | O_DIRECTORY | O_NOFOLLOW);
        }
        if (next < 0) {
            const int error = errno;
            struct stat status {};
            if (::fstatat(current, component.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(status.st_mode))
                    return std::unexpected(isALink(physical));
                if (!S_ISDIR(status.st_mode))
                    return std::unexpected(aFileIsInTheWay(physical));
            }
            if (error == ELOOP)
                return std::unexpected(isALink(physical));
            return std::unexpected("cannot inspect " + inQuotes(physical) + ": " + errnoText(error));
        }
        keep = m_reached.emplace(key, std::make_shared<OwnedHandle>(next)).first->second;
        current = keep->get();
    }
    return FolderRef {current, std::move(keep)};
}

std::expected<void, std::string> OutputTree::holdArchive(const fs::path& name)
{
    if (m_folder < 0)
        return std::unexpected(m_openError);
    const auto identity = identityAt(m_folder, name);
    if (!identity)
        return std::unexpected(errnoText(errno));
    holdArchive(name, *identity);
    return {};
}

std::expected<void, std::string> OutputTree::removeArchive()
{
    if (m_folder < 0)
        return std::unexpected(m_openError);
    if (!m_archive || identityAt(m_folder, m_archiveName) != m_archive)
        return std::unexpected(std::string(kNoLongerTheArchive));
    if (::unlinkat(m_folder, m_archiveName.c_str(), 0) != 0)
        return std::unexpected(errnoText(errno));
    return {};
}

std::expected<OutputFile, std::string> OutputFile::create(NativeHandle folder, const fs::path& name,
                                                          const std::optional<FileIdentity>& archive)
{
    OutputFile file;
    file.m_folder = folder;
    file.m_name = name;
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    // Nothing there yet, the common case: the file is made at its name, and nothing can
    // have stood there to be written into, neither a link, nor a hard link, nor the archive.
    file.m_handle = openEntry(folder, name, kCreate, 0666);
    if (file.m_handle >= 0)
        return file;
    if (errno != EEXIST)
        return std::unexpected(errnoText(errno));

    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return std::unexpected(std::string(kLinkRefused));
        if (S_ISDIR(status.st_mode))
            return std::unexpected(errnoText(EISDIR));
        if (!S_ISREG(status.st_mode))
            return std::unexpected(std::string(kSpecialRefused));
        if (archive == FileIdentity {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)})
            return std::unexpected(isTheArchive());
    }
    for (int attempt = 0; attempt < 100 && file.m_handle < 0; ++attempt) {
        file.m_temporary = temporaryName();
        file.m_handle = openEntry(folder, file.m_temporary, kCreate, 0666);
        if (file.m_handle < 0 && errno != EEXIST)
            break;
    }
    if (file.m_handle < 0) {
        const int error = errno;
        file.m_temporary.clear();
        return std::unexpected(errnoText(error));
    }
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1)), m_folder(other.m_folder), m_temporary(std::exchange(other.m_temporary, {})),
      m_name(std::move(other.m_name)), m_committed(other.m_committed)
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        discard();
        m_handle = std::exchange(other.m_handle, -1);
        m_folder = other.m_folder;
        m_temporary = std::exchange(other.m_temporary, {});
        m_name = std::move(other.m_name);
        m_committed = other.m_committed;
    }
    return *this;
}

OutputFile::~OutputFile() { discard(); }

std::expected<void, std::string> OutputFile::write(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(m_handle, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return std::unexpected(errnoText(errno));
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<void, std::string> OutputFile::commit()
{
    if (m_handle < 0)
        return {};
    m_committed = true;
    if (::close(std::exchange(m_handle, -1)) != 0) {
        const int error = errno;
        discard();
        return std::unexpected(errnoText(error));
    }
    if (m_temporary.empty())
        return {};
    // rename replaces a link standing at the name rather than follows it; the one create
    // found refused, one put there since is replaced, never written through.
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) {
        const int error = errno;
        discard();
        return std::unexpected(errnoText(error));
    }
    m_temporary.clear();
    return {};
}

void OutputFile::discard()
{
    // A file made at its own name and never committed goes, while the name is still its.
    if (!m_committed && m_handle >= 0 && m_temporary.empty()) {
        struct stat mine {};
        if (::fstat(m_handle, &mine) == 0 &&
            identityAt(m_folder, m_name) == FileIdentity {static_cast<std::uint64_t>(mine.st_dev), static_cast<std::uint64_t>(mine.st_ino)})
            ::unlinkat(m_folder, m_name.c_str(), 0);
    }
    if (m_handle >= 0)
        ::close(std::exchange(m_handle, -1));
    if (!m_temporary.empty())
        ::unlinkat(m_folder, std::exchange(m_temporary, {}).c_str(), 0);
}

} // namespace zr::host::unzip
