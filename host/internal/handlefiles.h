#pragma once
// The file operations of the file service, done through folder handles.
//
// The file scope checks a path that holds no link, "." or ".." (see filescopepath.h).
// Acting on that text again by name would let another process swap a folder of it for a
// link between the check and the use, and the operation would land outside. Here every
// folder of the path is opened without following any link, and the last component is acted
// on relative to the handle of its folder, never followed either. A path that has gained a
// link since the check fails with std::errc::too_many_symbolic_link_levels, so what was
// checked is what is used. Trees are removed entry by entry through handles.
//
// POSIX systems: openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it,
// otherwise one openat with O_NOFOLLOW per component. Windows: one NtCreateFile per
// component relative to the folder before it, each opening a junction or a symbolic link as
// itself (FILE_OPEN_REPARSE_POINT) so that it is seen and refused, and the folder reached
// confirmed by the path the system gives for its handle (GetFinalPathNameByHandleW); the
// last component is opened, made, renamed and removed relative to that handle.
//
// Errors are the system's: errno values of the generic category on POSIX systems, Win32
// codes of the system category on Windows; std::errc conditions compare on both.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zr::host::handles {

template <typename T>
using Outcome = std::expected<T, std::error_code>;

struct FolderEntry {
    std::filesystem::path name;
    bool isDirectory = false; // as the entry's target is, when it is a link
};

// Each takes an absolute path without links, "." or "..".
Outcome<std::string> readFile(const std::filesystem::path& path);
// Whole or nothing: a temporary file in the same folder, written, synced and renamed over
// the target; removed again on any failure. On POSIX systems the target's permissions carry
// over; on Windows the new file takes the folder's, as any new file there does.
Outcome<void> writeFile(const std::filesystem::path& path, std::string_view bytes);
// The same, with the bytes of a regular file. Copying a file onto itself changes nothing.
Outcome<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to);
Outcome<std::vector<FolderEntry>> listFolder(const std::filesystem::path& path);
// Recursive: every missing folder along the path; an existing folder is fine.
Outcome<void> makeFolder(const std::filesystem::path& path, bool recursive);
// Recursive: the folder and everything below it; a folder that is not there is fine.
Outcome<void> removeFolder(const std::filesystem::path& path, bool recursive);
Outcome<void> removeFile(const std::filesystem::path& path);
// Never replaces an existing target (std::errc::file_exists).
Outcome<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);
Outcome<bool> exists(const std::filesystem::path& path);

#ifndef _WIN32
// The walk that kernels without openat2 take, for tests: false makes every walk use it.
void allowOpenat2(bool allowed);
#endif

} // namespace zr::host::handles
