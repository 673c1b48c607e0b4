// The file operations through folder handles on Windows (see handlefiles.h). Win32 has no
// call that opens a name relative to a folder handle; the native NtCreateFile does, with
// the folder as the root of its object attributes, and so do its rename and listing calls.
#include "host/internal/handlefiles.h"

#include "host/internal/windowspathrules.h"

#include <windows.h>
#include <winternl.h>

#include <array>
#include <random>
#include <utility>

extern "C" {
NTSTATUS NTAPI NtCreateFile(PHANDLE file, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes, PIO_STATUS_BLOCK status,
                            PLARGE_INTEGER allocation, ULONG fileAttributes, ULONG share, ULONG disposition, ULONG options,
                            PVOID ea, ULONG eaLength);
NTSTATUS NTAPI NtSetInformationFile(HANDLE file, PIO_STATUS_BLOCK status, PVOID information, ULONG length,
                                    FILE_INFORMATION_CLASS informationClass);
}

namespace zr::host::handles {

namespace fs = std::filesystem;

namespace {

// The native calls' constants that MinGW's headers leave out.
constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034L);
constexpr NTSTATUS kStatusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003AL);
constexpr NTSTATUS kStatusNotADirectory = static_cast<NTSTATUS>(0xC0000103L);
constexpr NTSTATUS kStatusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAL);
constexpr NTSTATUS kStatusSharingViolation = static_cast<NTSTATUS>(0xC0000043L);
constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);
constexpr auto kFileDispositionInformation = static_cast<FILE_INFORMATION_CLASS>(13);
constexpr auto kFileDispositionInformationEx = static_cast<FILE_INFORMATION_CLASS>(64);
constexpr auto kFileRenameInformationEx = static_cast<FILE_INFORMATION_CLASS>(65);
constexpr ULONG kRenameReplaceIfExists = 0x1;
constexpr ULONG kRenamePosixSemantics = 0x2;
constexpr ULONG kDispositionDelete = 0x1;
constexpr ULONG kDispositionPosixSemantics = 0x2;
constexpr ULONG kDispositionIgnoreReadOnly = 0x10;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle, closed when dropped.
class Handle final {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, nullptr); }

private:
    void close()
    {
        if (m_handle && m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

    HANDLE m_handle = nullptr;
};

std::error_code systemError(DWORD code) { return {static_cast<int>(code), std::system_category()}; }
std::unexpected<std::error_code> failed(DWORD code = GetLastError()) { return std::unexpected(systemError(code)); }
std::unexpected<std::error_code> failed(std::errc condition) { return std::unexpected(std::make_error_code(condition)); }
std::unexpected<std::error_code> failedWith(NTSTATUS status) { return failed(RtlNtStatusToDosError(status)); }

bool isMissing(NTSTATUS status) { return status == kStatusObjectNameNotFound || status == kStatusObjectPathNotFound; }

bool isMissing(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// `name` opened relative to `folder`. A junction or a symbolic link is opened as itself,
// never followed (FILE_OPEN_REPARSE_POINT), unless `throughFilter` asks for the entry as its
// file-system filter serves it. Nothing with the status when it fails.
std::expected<Handle, NTSTATUS> openRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition,
                                             ULONG options, ULONG share = kShareAll, bool throughFilter = false)
{
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<wchar_t*>(name.data());
    objectName.Length = objectName.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    // Case-insensitive, as every Win32 call opens names.
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status {};
    HANDLE opened = nullptr;
    options |= FILE_SYNCHRONOUS_IO_NONALERT | (throughFilter ? 0 : FILE_OPEN_REPARSE_POINT);
    const NTSTATUS result = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                                         share, disposition, options, nullptr, 0);
    if (!NT_SUCCESS(result))
        return std::unexpected(result);
    return Handle(opened);
}

// Whether the entry open as `handle` is a junction, a symbolic link or another entry that
// stands for a name elsewhere. Other reparse points (files kept in the cloud, deduplicated
// ones) are the entry itself.
Outcome<bool> isLink(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        return failed();
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.ReparseTag);
}

Outcome<void> refuseLink(HANDLE handle)
{
    const auto link = isLink(handle);
    if (!link)
        return std::unexpected(link.error());
    if (*link)
        return failed(std::errc::too_many_symbolic_link_levels);
    return {};
}

// Where the system says the handle is, in the plain form ("C:\...", "\\server\share\...").
Outcome<std::wstring> finalPathOf(HANDLE handle)
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return failed();
        const bool fits = length < name.size();
        name.resize(length);
        if (fits)
            break;
    }
    const auto parsed = windowspath::parseFullPath(name);
    if (!parsed)
        return failed(std::errc::too_many_symbolic_link_levels); // a volume without a drive: not where it was checked
    return parsed->text();
}

bool sameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The path taken apart; a path that is not a plain full path was never checked.
Outcome<windowspath::FullPath> fullPathOf(const fs::path& path)
{
    auto parsed = windowspath::parseFullPath(path.native());
    if (!parsed)
        return failed(std::errc::invalid_argument);
    return std::move(*parsed);
}

constexpr ACCESS_MASK kWalkAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

// The folder at the root and the first `count` names of `path`, every one a real folder:
// none is a link, and the system confirms that the handle is at that path.
Outcome<Handle> openFolder(const windowspath::FullPath& path, std::size_t count)
{
    windowspath::FullPath reached {path.root, {}};
    Handle folder(CreateFileW(reached.extendedText().c_str(), kWalkAccess, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (folder.get() == INVALID_HANDLE_VALUE)
        return failed();
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring& name = path.names[i];
        auto next = openRelative(folder.get(), name, kWalkAccess, FILE_OPEN, FILE_DIRECTORY_FILE);
        // A folder missing on the way, or a file where one should be, is a path not found,
        // as Win32 calls it.
        if (!next && (isMissing(next.error()) || next.error() == kStatusNotADirectory))
            return failed(ERROR_PATH_NOT_FOUND);
        if (!next)
            return failedWith(next.error());
        if (auto refused = refuseLink(next->get()); !refused)
            return std::unexpected(refused.error());
        folder = std::move(*next);
        reached.names.push_back(name);
    }
    // Each step was relative and no link was followed; the final path says the same, or
    // a name matched by something else, such as an 8.3 short name made meanwhile.
    const auto final = finalPathOf(folder.get());
    if (!final)
        return std::unexpected(final.error());
    if (!sameText(*final, reached.text()))
        return failed(std::errc::too_many_symbolic_link_levels);
    return folder;
}

// The folder that holds the path's last component, and that component.
struct Place {
    Handle folder;
    std::wstring name;
};

Outcome<Place> openPlace(const fs::path& path)
{
    auto parsed = fullPathOf(path);
    if (!parsed)
        return std::unexpected(parsed.error());
    if (parsed->names.empty()) // the root has no folder of its own
        return failed(ERROR_ACCESS_DENIED);
    auto folder = openFolder(*parsed, parsed->names.size() - 1);
    if (!folder)
        return std::unexpected(folder.error());
    return Place {std::move(*folder), parsed->names.back()};
}

bool sameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The place's entry, opened with `access`; a link is refused, and a file in the cloud or
// another entry behind a filter is opened again through its filter, so that its data is
// there, as long as it is still the same file.
Outcome<Handle> openEntry(const Place& place, ACCESS_MASK access, ULONG options, ULONG share = kShareAll)
{
    auto opened = openRelative(place.folder.get(), place.name, access, FILE_OPEN, options, share);
    if (!opened && opened.error() == kStatusFileIsADirectory)
        return failed(std::errc::is_a_directory);
    if (!opened)
        return failedWith(opened.error());
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!GetFileInformationByHandleEx(opened->get(), FileAttributeTagInfo, &tag, sizeof tag))
        return failed();
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return std::move(*opened);
    if (IsReparseTagNameSurrogate(tag.ReparseTag))
        return failed(std::errc::too_many_symbolic_link_levels);
    auto filtered = openRelative(place.folder.get(), place.name, access, FILE_OPEN, options, share, true);
    if (!filtered)
        return failedWith(filtered.error());
    if (!sameFile(opened->get(), filtered->get()))
        return failed(std::errc::too_many_symbolic_link_levels);
    return std::move(*filtered);
}

Outcome<void> writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return failed();
        bytes.remove_prefix(written);
    }
    return {};
}

// Renames the entry open as `file` to `name` in `folder`. POSIX semantics where the system
// has them (Windows 10 on NTFS): a replaced file that someone holds open is replaced all
// the same, as on the other systems.
NTSTATUS renameTo(HANDLE file, HANDLE folder, std::wstring_view name, bool replace)
{
    struct RenameInformation {
        ULONG flags; // the BOOLEAN ReplaceIfExists of the older call, in the same place
        HANDLE rootDirectory;
        ULONG fileNameLength;
        WCHAR fileName[1];
    };
    std::vector<char> buffer(sizeof(RenameInformation) + name.size() * sizeof(wchar_t));
    auto* information = reinterpret_cast<RenameInformation*>(buffer.data());
    information->rootDirectory = folder;
    information->fileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), information->fileName);
    IO_STATUS_BLOCK status {};
    information->flags = (replace ? kRenameReplaceIfExists : 0) | kRenamePosixSemantics;
    NTSTATUS result = NtSetInformationFile(file, &status, information, static_cast<ULONG>(buffer.size()), kFileRenameInformationEx);
    if (NT_SUCCESS(result) || result == static_cast<NTSTATUS>(0xC0000035L) /* name collision */)
        return result;
    information->flags = replace ? 1 : 0;
    return NtSetInformationFile(file, &status, information, static_cast<ULONG>(buffer.size()), kFileRenameInformation);
}

// Marks the entry open as `file` (with DELETE access) for removal; a read-only file goes too,
// as it would on the other systems.
NTSTATUS markForRemoval(HANDLE file)
{
    IO_STATUS_BLOCK status {};
    ULONG flags = kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly;
    NTSTATUS result = NtSetInformationFile(file, &status, &flags, sizeof flags, kFileDispositionInformationEx);
    if (NT_SUCCESS(result))
        return result;
    BOOLEAN remove = TRUE;
    return NtSetInformationFile(file, &status, &remove, sizeof remove, kFileDispositionInformation);
}

std::wstring temporaryName(const std::wstring& target)
{
    static constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random {std::random_device {}()};
    std::wstring name = L"." + target.substr(0, 200) + L".";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (int i = 0; i < 8; ++i)
        name.push_back(kLetters[pick(random)]);
    return name;
}

// Writes a new file beside `place.name` through `fill` and puts it in place in one rename.
template <typename Fill>
Outcome<void> replaceWhole(const Place& place, Fill fill)
{
    // A link in the target's place would be replaced by the file, not written through.
    if (auto old = openRelative(place.folder.get(), place.name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0)) {
        if (auto refused = refuseLink(old->get()); !refused)
            return refused;
    }
    std::expected<Handle, NTSTATUS> created = std::unexpected(NTSTATUS(0));
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = openRelative(place.folder.get(), temporaryName(place.name), GENERIC_WRITE | DELETE, FILE_CREATE,
                               FILE_NON_DIRECTORY_FILE, 0);
        if (created || created.error() != static_cast<NTSTATUS>(0xC0000035L) /* name collision */)
            break;
    }
    if (!created)
        return failedWith(created.error());
    const Handle& file = *created;
    Outcome<void> done = fill(file.get());
    if (done && !FlushFileBuffers(file.get()))
        done = failed();
    if (done) {
        if (const NTSTATUS renamed = renameTo(file.get(), place.folder.get(), place.name, true); !NT_SUCCESS(renamed))
            done = failedWith(renamed);
    }
    if (!done)
        (void)markForRemoval(file.get());
    return done;
}

// The regular file of the place, opened for reading; a link is refused, and so is anything
// that is not a file on a disk (a pipe or a device that Wine shows from the Unix side).
Outcome<Handle> openRegular(const Place& place)
{
    auto opened = openEntry(place, GENERIC_READ, FILE_NON_DIRECTORY_FILE);
    if (!opened)
        return opened;
    if (GetFileType(opened->get()) != FILE_TYPE_DISK)
        return std::unexpected(notARegularFile());
    return opened;
}

} // namespace

Outcome<void> writeFile(const fs::path& path, std::string_view bytes)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    return replaceWhole(*place, [bytes](HANDLE file) { return writeAll(file, bytes); });
}

Outcome<void> removeFile(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    // The entry itself, a link among them: opened as itself, it is not followed.
    auto entry = openRelative(place->folder.get(), place->name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    if (!entry && entry.error() == kStatusFileIsADirectory)
        return failed(std::errc::is_a_directory);
    if (!entry)
        return failedWith(entry.error());
    if (const NTSTATUS removed = markForRemoval(entry->get()); !NT_SUCCESS(removed))
        return failedWith(removed);
    return {};
}

Outcome<bool> exists(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return isMissing(place.error()) ? Outcome<bool>(false) : std::unexpected(place.error());
    auto entry = openRelative(place->folder.get(), place->name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (entry || entry.error() == kStatusSharingViolation)
        return true;
    if (isMissing(entry.error()))
        return false;
    return failedWith(entry.error());
}

Outcome<FileInFolder> openFileInFolder(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    auto file = openRegular(*place);
    if (!file)
        return std::unexpected(file.error());
    return FileInFolder {OpenHandle(place->folder.release()), OpenHandle(file->release()), fs::path(place->name)};
}

OpenHandle& OpenHandle::operator=(OpenHandle&& other) noexcept
{
    if (this != &other) {
        if (m_handle && m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = std::exchange(other.m_handle, kNone);
    }
    return *this;
}

OpenHandle::~OpenHandle()
{
    if (m_handle && m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

} // namespace zr::host::handles
