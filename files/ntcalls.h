#pragma once
// Windows only: opening names relative to a folder's handle with the native NtCreateFile
// (Win32 has no such call), each link opened as itself so that it is seen and refused, and
// the renames and removals that go through an open handle rather than a name.
#include <windows.h>

#include <expected>
#include <string>
#include <string_view>

namespace zr::files::nt {

inline constexpr ACCESS_MASK kWalkAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
inline constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The native calls' statuses that MinGW's headers leave out.
inline constexpr LONG kStatusNameNotFound = static_cast<LONG>(0xC0000034L);
inline constexpr LONG kStatusNameCollision = static_cast<LONG>(0xC0000035L);
inline constexpr LONG kStatusPathNotFound = static_cast<LONG>(0xC000003AL);
inline constexpr LONG kStatusSharingViolation = static_cast<LONG>(0xC0000043L);
inline constexpr LONG kStatusNotADirectory = static_cast<LONG>(0xC0000103L);
inline constexpr LONG kStatusFileIsADirectory = static_cast<LONG>(0xC00000BAL);

// `name` relative to `folder`, the handle the caller then owns. A junction or a symbolic
// link is opened as itself, never followed (FILE_OPEN_REPARSE_POINT), unless `throughFilter`
// asks for the entry as its file-system filter serves it. The status when it fails.
std::expected<HANDLE, LONG> openRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition,
                                         ULONG options, ULONG share = kShareAll, bool throughFilter = false);
// A junction, a symbolic link or another entry that stands for a name elsewhere; also what
// cannot be told apart from one. Other reparse points (files kept in the cloud, deduplicated
// ones) are the entry itself.
bool isLink(HANDLE entry);
bool isDirectory(HANDLE entry);
// Where the system says the handle is ("C:\...", "\\?\C:\..."); empty when it cannot tell.
std::wstring finalPathOf(HANDLE entry);
// Names compared as Windows compares them, ignoring case.
bool sameName(std::wstring_view a, std::wstring_view b);
// Renames the entry open as `file` (with DELETE access) to `name` in `folder`. POSIX
// semantics where the system has them (Windows 10 on NTFS): a replaced file that someone
// holds open is replaced all the same, as on the other systems.
LONG renameTo(HANDLE file, HANDLE folder, std::wstring_view name, bool replace);
// Marks the entry open as `file` (with DELETE access) for removal; a read-only file goes
// too, as it would on the other systems.
LONG markForRemoval(HANDLE file);

// The system's text for a Win32 code or a native status, in UTF-8.
std::string errorText(DWORD code);
std::string statusText(LONG status);
std::string lastErrorText();

} // namespace zr::files::nt
