// The output tree and its files on Windows: every name is opened relative to the handle of
// its folder with NtCreateFile, each link opened as itself and refused, and a file is put in
// place or removed through its own handle, never by a path.
#include "host/unzip/internal/outputtree.h"

#include "host/unzip/internal/ntfiles.h"
#include "host/unzip/internal/outputtexts.h"
#include "host/unzip/internal/utf8path.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/xchar.h>

namespace zr::host::unzip {

namespace fs = std::filesystem;

namespace {

// The limit is tested once, as a walk starts, so a deep walk can pass it and the next one empties
// the map.
constexpr std::size_t kMostReached = 256;
// Leaves out write sharing: while an output file is open, no one else can open it for writing,
// though it can still be renamed or deleted.
constexpr ULONG kFileShare = FILE_SHARE_READ | FILE_SHARE_DELETE;

std::string isADirectory() { return std::generic_category().message(EISDIR); }

// Gives each call the counter's previous value, so threads asking at once get different names. The
// step is odd, so all 32-bit values come up before one repeats: from 0 the names end in 00000000,
// 9e3779b9, then 3c6ef372 after wrapping.
std::wstring temporaryName()
{
    static std::atomic<std::uint32_t> counter {std::random_device {}()};
    return fmt::format(L".zr540-unzip-{:08x}", counter.fetch_add(0x9E3779B9u));
}

// Opens the entry for its attributes only, with no option that demands a file or a folder. Nothing
// comes back both when the open fails and when the identity cannot be read.
std::optional<FileIdentity> identityAt(HANDLE folder, const fs::path& name)
{
    auto entry = nt::openRelative(folder, name.native(), FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (!entry)
        return std::nullopt;
    OwnedHandle held(*entry);
    auto identity = nt::identityOf(held.get());
    return identity ? std::optional<FileIdentity>(*identity) : std::nullopt;
}

} // namespace

std::expected<OutputTree::FolderRef, std::string> OutputTree::openFolders(std::string_view name, bool isDirectory)
{
    if (m_folder == OwnedHandle::kNoHandle)
        return std::unexpected(m_openError);
    // Emptying the map closes only the folders nobody else holds: a FolderRef handed out earlier
    // shares ownership of its own.
    if (m_reached.size() >= kMostReached)
        m_reached.clear();
    // The components walked so far, kept apart so that ".." can drop the last one; key is the same
    // list joined, each part followed by a slash. Walking a, b, .., c gives the keys "a/", "a/b/",
    // "a/" and "a/c/".
    std::vector<std::string> resolved;
    std::string key;
    HANDLE current = m_folder;
    std::shared_ptr<const OwnedHandle> keep;
    fs::path physical = m_shown;
    for (const fs::path& component : folderComponents(name, isDirectory)) {
        physical /= component;
        if (component == "..") {
            // The name check keeps ".." from leaving the folder; hold to that here too.
            if (resolved.empty())
                return std::unexpected(leavesTheFolder(physical));
            resolved.pop_back();
            key.clear();
            for (const std::string& part : resolved)
                key.append(part).push_back('/');
            // The lookup cannot miss: each prefix was found in the map or added to it earlier in
            // this walk, and the map is emptied only before the walk begins.
            keep = key.empty() ? nullptr : m_reached.at(key);
            current = key.empty() ? m_folder : keep->get();
            continue;
        }
        resolved.push_back(utf8FromPath(component));
        key.append(resolved.back()).push_back('/');
        if (const auto known = m_reached.find(key); known != m_reached.end()) {
            keep = known->second;
            current = keep->get();
            continue;
        }
        // Opening and creating are one call, so nothing can take the name between a check and the
        // creation.
        auto next = nt::openRelative(current, component.native(), nt::kWalkAccess, FILE_OPEN_IF, FILE_DIRECTORY_FILE);
        if (!next && next.error() == nt::kStatusNotADirectory)
            return std::unexpected(aFileIsInTheWay(physical));
        if (!next)
            return std::unexpected("cannot create folder " + inQuotes(physical) + ": " + nt::statusText(next.error()));
        OwnedHandle folder(*next);
        // The system confirms that the folder is where the walk put it: a link that Wine
        // shows from the Unix side carries no tag, but its folder is elsewhere.
        const std::wstring parent = nt::finalPathOf(current);
        // The expected path is the parent's plus the component, with a backslash added only where
        // the parent lacks one: "D:\" gives "D:\a", "D:\out" gives "D:\out\a". An unreadable
        // parent path counts as a link, since nothing can be confirmed.
        const std::wstring reached = nt::finalPathOf(folder.get());
        if (nt::isLink(folder.get()) || parent.empty() ||
            !nt::sameName(reached, parent + (parent.ends_with(L'\\') ? L"" : L"\\") + component.native()))
            return std::unexpected(isALink(physical));
        // Stored only after the checks above, so a refused folder is never found by a later walk.
        keep = m_reached.emplace(key, std::make_shared<OwnedHandle>(std::move(folder))).first->second;
        current = keep->get();
    }
    // The handle is valid as long as the reference is held; the owner is null when the walk ends
    // at the output folder itself.
    return FolderRef {current, std::move(keep)};
}

std::expected<void, std::string> OutputTree::holdArchive(const fs::path& name)
{
    if (m_folder == OwnedHandle::kNoHandle)
        return std::unexpected(m_openError);
    const auto identity = identityAt(m_folder, name);
    if (!identity)
        return std::unexpected(nt::lastErrorText());
    holdArchive(name, *identity);
    return {};
}

std::expected<void, std::string> OutputTree::removeArchive()
{
    if (m_folder == OwnedHandle::kNoHandle)
        return std::unexpected(m_openError);
    if (!m_archive)
        return std::unexpected(std::string(kNoLongerTheArchive));
    // The identity is checked on the same handle that is then marked for removal, so swapping the
    // name in between cannot redirect the deletion.
    auto entry = nt::openRelative(m_folder, m_archiveName.native(), DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    if (!entry)
        return std::unexpected(std::string(kNoLongerTheArchive));
    OwnedHandle held(*entry);
    const auto identity = nt::identityOf(held.get());
    if (!identity || *identity != *m_archive)
        return std::unexpected(std::string(kNoLongerTheArchive));
    if (const LONG removed = nt::markForRemoval(held.get()); removed < 0)
        return std::unexpected(nt::statusText(removed));
    return {};
}

std::expected<OutputFile, std::string> OutputFile::create(NativeHandle folder, const fs::path& name,
                                                          const std::optional<FileIdentity>& archive)
{
    OutputFile file;
    // Borrowed, never closed here: commit renames relative to this handle, so the folder must stay
    // open until then.
    file.m_folder = folder;
    file.m_name = name;
    // DELETE is needed later, both to rename the file and to remove it through its handle.
    constexpr ACCESS_MASK kAccess = GENERIC_WRITE | DELETE;
    // Nothing there yet, the common case: the file is made at its name, and nothing can
    // have stood there to be written into, neither a link, nor a hard link, nor the archive.
    auto created = nt::openRelative(folder, name.native(), kAccess, FILE_CREATE, FILE_NON_DIRECTORY_FILE, kFileShare);
    if (created) {
        file.m_handle = *created;
        return file;
    }
    if (created.error() == nt::kStatusFileIsADirectory)
        return std::unexpected(isADirectory());
    // Only a name already taken leads on to the temporary file; any other failure ends here.
    if (created.error() != nt::kStatusNameCollision)
        return std::unexpected(nt::statusText(created.error()));

    if (auto existing = nt::openRelative(folder, name.native(), FILE_READ_ATTRIBUTES, FILE_OPEN, 0)) {
        OwnedHandle held(*existing);
        if (nt::isLink(held.get()))
            return std::unexpected(std::string(kLinkRefused));
        if (nt::isDirectory(held.get()))
            return std::unexpected(isADirectory());
        if (GetFileType(held.get()) != FILE_TYPE_DISK)
            return std::unexpected(std::string(kSpecialRefused));
        const auto identity = nt::identityOf(held.get());
        if (identity && archive == *identity)
            return std::unexpected(isTheArchive());
    }
    // Retries only on a name collision; created keeps the last status for the error text.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = temporaryName();
        created = nt::openRelative(folder, temporary, kAccess, FILE_CREATE, FILE_NON_DIRECTORY_FILE, kFileShare);
        if (created) {
            file.m_handle = *created;
            // A non-empty temporary name is what tells commit that a rename is still due.
            file.m_temporary = temporary;
            return file;
        }
        if (created.error() != nt::kStatusNameCollision)
            break;
    }
    return std::unexpected(nt::statusText(created.error()));
}

// The source is left without a handle, so its destructor neither removes nor closes the file.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_folder(other.m_folder), m_temporary(std::exchange(other.m_temporary, {})),
      m_name(std::move(other.m_name)), m_committed(other.m_committed)
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        // The file held until now goes first, and is deleted if it was never committed.
        discard();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_folder = other.m_folder;
        m_temporary = std::exchange(other.m_temporary, {});
        m_name = std::move(other.m_name);
        m_committed = other.m_committed;
    }
    return *this;
}

// A file dropped without a commit, as on an early return or an exception, is removed.
OutputFile::~OutputFile() { discard(); }

std::expected<void, std::string> OutputFile::write(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
        // WriteFile takes a 32-bit length, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1
        // and 0.5 when each write is complete.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(m_handle, data.data(), piece, &written, nullptr))
            return std::unexpected(nt::lastErrorText());
        data = data.subspan(written);
    }
    return {};
}

// Renames while the file is still open, and marks it committed only afterwards, so that a failed
// rename still lets discard delete the temporary file. A second call finds no handle and succeeds.
std::expected<void, std::string> OutputFile::commit()
{
    if (m_handle == nullptr)
        return {};
    if (!m_temporary.empty()) {
        if (const LONG renamed = nt::renameTo(m_handle, m_folder, m_name.native(), true); renamed < 0) {
            const std::string why = nt::statusText(renamed);
            discard();
            return std::unexpected(why);
        }
        m_temporary.clear();
    }
    m_committed = true;
    CloseHandle(std::exchange(m_handle, nullptr));
    return {};
}

// Marking must come before closing, as it needs the handle. After a commit, or on a moved-from
// object, there is nothing left to do.
void OutputFile::discard()
{
    // Removed through its own handle, so that it is this file that goes and nothing else.
    if (m_handle != nullptr && !m_committed)
        (void)nt::markForRemoval(m_handle);
    if (m_handle != nullptr)
        CloseHandle(std::exchange(m_handle, nullptr));
    m_temporary.clear();
}

} // namespace zr::host::unzip
