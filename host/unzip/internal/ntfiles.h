#pragma once
// Windows only: opens relative to a folder handle with the native NtCreateFile (Win32 has no
// such call), each link opened as itself so that it is seen and refused, and the renames and
// removals that go through an open handle rather than a name.
#include <windows.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "host/unzip/internal/nativefile.h"

namespace zr::host::unzip::nt {

inline constexpr ACCESS_MASK kWalkAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
inline constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
inline constexpr LONG kStatusNameCollision = static_cast<LONG>(0xC0000035L);
inline constexpr LONG kStatusNotADirectory = static_cast<LONG>(0xC0000103L);
inline constexpr LONG kStatusFileIsADirectory = static_cast<LONG>(0xC00000BAL);
inline constexpr LONG kStatusNameNotFound = static_cast<LONG>(0xC0000034L);

// `name` relative to `folder`; a link is opened as itself, never followed. The status when it fails.
std::expected<HANDLE, LONG> openRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition,
                                         ULONG options, ULONG share = kShareAll);
// A junction, a symbolic link or another entry that stands for a name elsewhere.
bool isLink(HANDLE entry);
bool isDirectory(HANDLE entry);
// Where the system says the handle is; empty when it cannot tell.
std::wstring finalPathOf(HANDLE entry);
bool sameName(std::wstring_view a, std::wstring_view b);
// Renames the entry open as `file` (with DELETE access) to `name` in `folder`.
LONG renameTo(HANDLE file, HANDLE folder, std::wstring_view name, bool replace);
// Marks the entry open as `file` (with DELETE access) for removal.
LONG markForRemoval(HANDLE file);
FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information);
std::expected<FileIdentity, std::string> identityOf(HANDLE entry);

std::string statusText(LONG status);
std::string lastErrorText();
std::string errorText(DWORD code);

} // namespace zr::host::unzip::nt
