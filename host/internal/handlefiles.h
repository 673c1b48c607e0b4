#pragma once
// The file operations of the file service, done through folder handles.
//
// The file scope checks a path that holds no link, "." or ".." (see filescopepath.h).
// Acting on that text again by name would let another process swap a folder of it for a
// link between the check and the use, and the operation would land outside. Here every
// folder of the path is opened without following any link, and the last component is acted
// on relative to the handle of its folder, never followed either. A path that has gained a
// link since the check fails with std::errc::too_many_symbolic_link_levels, so what was
// checked is what is used.
//
// POSIX systems: openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it,
// otherwise one openat with O_NOFOLLOW per component. Windows: one NtCreateFile per
// component relative to the folder before it, each opening a junction or a symbolic link as
// itself (FILE_OPEN_REPARSE_POINT) so that it is seen and refused, and the folder reached
// confirmed by the path the system gives for its handle (GetFinalPathNameByHandleW); the
// last component is opened, made, renamed and removed relative to that handle.
//
// Only regular files are opened to be read, and they are opened without waiting: a FIFO or a
// device among the user's files (one that never answers, or never ends) is refused with
// notARegularFile() instead of holding the worker for ever.
//
// Errors are the system's: errno values of the generic category on POSIX systems, Win32
// codes of the system category on Windows; std::errc conditions compare on both.
#include "files/filehandle.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zr::host::handles {

template <typename T>
using Outcome = std::expected<T, std::error_code>;

// The refusal of an entry that is neither a regular file nor a folder: a FIFO, a device, a socket.
std::error_code notARegularFile();

using OpenHandle = zr::files::FileHandle;

// A regular file opened for reading, with the folder that holds it opened to make, rename
// and remove entries in: what a command that works beside a file is handed, so that neither
// is looked up by its name again.
struct FileInFolder {
    OpenHandle folder;
    OpenHandle file;
    std::filesystem::path name; // the file's name in the folder
};

// Each takes an absolute path without links, "." or "..".
// Whole or nothing, in the folder reached (files/wholefile.h).
Outcome<void> writeFile(const std::filesystem::path& path, std::string_view bytes);
Outcome<void> removeFile(const std::filesystem::path& path);
Outcome<bool> exists(const std::filesystem::path& path);
Outcome<FileInFolder> openFileInFolder(const std::filesystem::path& path);

#ifndef _WIN32
// The walk that kernels without openat2 take, for tests: false makes every walk use it.
void allowOpenat2(bool allowed);
#endif

} // namespace zr::host::handles
