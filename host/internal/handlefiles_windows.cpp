// The file operations through folder handles on Windows (see handlefiles.h), with the
// native calls that open names relative to a folder's handle (files/ntcalls.h).
#include "host/internal/handlefiles.h"

#include "files/ntcalls.h"
#include "files/wholefile.h"
#include "host/internal/windowspathrules.h"

#include <windows.h>
#include <winternl.h>

#include <utility>

namespace zr::host::handles {

namespace fs = std::filesystem;

namespace {

using Handle = zr::files::FileHandle;
using zr::files::nt::kShareAll;
using zr::files::nt::kWalkAccess;

std::error_code systemError(DWORD code) { return {static_cast<int>(code), std::system_category()}; }
std::unexpected<std::error_code> failed(DWORD code = GetLastError()) { return std::unexpected(systemError(code)); }
std::unexpected<std::error_code> failed(std::errc condition) { return std::unexpected(std::make_error_code(condition)); }
std::unexpected<std::error_code> failedWith(NTSTATUS status) { return failed(RtlNtStatusToDosError(status)); }

bool isMissing(NTSTATUS status) { return status == files::nt::kStatusNameNotFound || status == files::nt::kStatusPathNotFound; }

bool isMissing(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// `name` opened relative to `folder` (files::nt::openRelative), held.
std::expected<Handle, NTSTATUS> openRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition,
                                             ULONG options, ULONG share = kShareAll, bool throughFilter = false)
{
    auto opened = files::nt::openRelative(folder, name, access, disposition, options, share, throughFilter);
    if (!opened)
        return std::unexpected(opened.error());
    return Handle(*opened);
}

Outcome<void> refuseLink(HANDLE handle)
{
    if (files::nt::isLink(handle))
        return failed(std::errc::too_many_symbolic_link_levels);
    return {};
}

// Where the system says the handle is, in the plain form ("C:\...", "\\server\share\...").
Outcome<std::wstring> finalPathOf(HANDLE handle)
{
    const std::wstring name = files::nt::finalPathOf(handle);
    if (name.empty())
        return failed();
    const auto parsed = windowspath::parseFullPath(name);
    if (!parsed)
        return failed(std::errc::too_many_symbolic_link_levels); // a volume without a drive: not where it was checked
    return parsed->text();
}

// The path taken apart; a path that is not a plain full path was never checked.
Outcome<windowspath::FullPath> fullPathOf(const fs::path& path)
{
    auto parsed = windowspath::parseFullPath(path.native());
    if (!parsed)
        return failed(std::errc::invalid_argument);
    return std::move(*parsed);
}

// The folder at the root and the first `count` names of `path`, every one a real folder:
// none is a link, and the system confirms that the handle is at that path.
Outcome<Handle> openFolder(const windowspath::FullPath& path, std::size_t count)
{
    windowspath::FullPath reached {path.root, {}};
    Handle folder(CreateFileW(reached.extendedText().c_str(), kWalkAccess, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.isOpen())
        return failed();
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring& name = path.names[i];
        auto next = openRelative(folder.native(), name, kWalkAccess, FILE_OPEN, FILE_DIRECTORY_FILE);
        // A folder missing on the way, or a file where one should be, is a path not found,
        // as Win32 calls it.
        if (!next && (isMissing(next.error()) || next.error() == files::nt::kStatusNotADirectory))
            return failed(ERROR_PATH_NOT_FOUND);
        if (!next)
            return failedWith(next.error());
        if (auto refused = refuseLink(next->native()); !refused)
            return std::unexpected(refused.error());
        folder = std::move(*next);
        reached.names.push_back(name);
    }
    // Each step was relative and no link was followed; the final path says the same, or
    // a name matched by something else, such as an 8.3 short name made meanwhile.
    const auto final = finalPathOf(folder.native());
    if (!final)
        return std::unexpected(final.error());
    if (!files::nt::sameName(*final, reached.text()))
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
    auto opened = openRelative(place.folder.native(), place.name, access, FILE_OPEN, options, share);
    if (!opened && opened.error() == files::nt::kStatusFileIsADirectory)
        return failed(std::errc::is_a_directory);
    if (!opened)
        return failedWith(opened.error());
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!GetFileInformationByHandleEx(opened->native(), FileAttributeTagInfo, &tag, sizeof tag))
        return failed();
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return std::move(*opened);
    if (files::nt::isLink(opened->native()))
        return failed(std::errc::too_many_symbolic_link_levels);
    auto filtered = openRelative(place.folder.native(), place.name, access, FILE_OPEN, options, share, true);
    if (!filtered)
        return failedWith(filtered.error());
    if (!sameFile(opened->native(), filtered->native()))
        return failed(std::errc::too_many_symbolic_link_levels);
    return std::move(*filtered);
}

// The regular file of the place, opened for reading; a link is refused, and so is anything
// that is not a file on a disk (a pipe or a device that Wine shows from the Unix side).
Outcome<Handle> openRegular(const Place& place)
{
    auto opened = openEntry(place, GENERIC_READ, FILE_NON_DIRECTORY_FILE);
    if (!opened)
        return opened;
    if (GetFileType(opened->native()) != FILE_TYPE_DISK)
        return std::unexpected(notARegularFile());
    return opened;
}

} // namespace

Outcome<void> writeFile(const fs::path& path, std::string_view bytes)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    return zr::files::replaceWhole(place->folder, fs::path(place->name), bytes);
}

Outcome<void> removeFile(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return std::unexpected(place.error());
    // The entry itself, a link among them: opened as itself, it is not followed.
    auto entry = openRelative(place->folder.native(), place->name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    if (!entry && entry.error() == files::nt::kStatusFileIsADirectory)
        return failed(std::errc::is_a_directory);
    if (!entry)
        return failedWith(entry.error());
    if (const NTSTATUS removed = files::nt::markForRemoval(entry->native()); !NT_SUCCESS(removed))
        return failedWith(removed);
    return {};
}

Outcome<bool> exists(const fs::path& path)
{
    auto place = openPlace(path);
    if (!place)
        return isMissing(place.error()) ? Outcome<bool>(false) : std::unexpected(place.error());
    auto entry = openRelative(place->folder.native(), place->name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (entry || entry.error() == files::nt::kStatusSharingViolation)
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
    return FileInFolder {std::move(place->folder), std::move(*file), fs::path(place->name)};
}

} // namespace zr::host::handles
