#pragma once

#include <expected>
#include <filesystem>
#include <ostream>
#include <string>

namespace zr::host {

// A file or folder the system holds open: a descriptor on POSIX systems, a HANDLE on Windows.
#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

// An archive already open for reading and the folder that holds it, open too; both stay the
// caller's. Everything the extraction reads comes from `archive` and everything it writes,
// makes and removes is reached from `folder`, so that no name of the path is looked up again:
// a folder of it swapped for a link meanwhile leads nowhere.
struct OpenArchive {
    NativeHandle archive;
    NativeHandle folder;
    std::filesystem::path name;   // the archive's name in the folder, deleted once it is unpacked
    std::string shownFolder;      // the folder as the progress lines and errors name it, in UTF-8
};

// Unpacks the archive into the folder that holds it, then deletes the archive. Progress
// lines go to out; the failure to delete the archive goes to err. The first entry that fails
// ends the extraction, with every entry before it written and printed. The entries of an
// archive of many entries or much data are written by a few threads, so an entry or two just
// after the failed one, begun by another thread before the failure was known, may be written
// as well; they are never printed.
std::expected<void, std::string> unzipArchive(const OpenArchive& archive, std::ostream& out, std::ostream& err);

// The same for the archive at zipPath, opened here: the folder once by its path, the archive
// in it without following a link.
std::expected<void, std::string> unzipArchive(const std::string& zipPath, const std::string& distPath,
                                              std::ostream& out, std::ostream& err);

} // namespace zr::host
