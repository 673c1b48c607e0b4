#pragma once
// The file-system steps that zr540's outputs are made of, each in this system's own calls.
// Paths are UTF-8 where they are text: on Windows they reach the wide-character calls, never
// the ANSI code page. A failure is an errno value, so that a message reads the same on every
// system ("Not a directory", "Is a directory").
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zr::cli {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);
// A path as messages show it: bytes that are not UTF-8 become U+FFFD.
std::string shownPath(const std::filesystem::path& path);

enum class EntryKind { Missing, Folder, Other };

enum class Links { Stop, Follow };

// What stands at `path`: with Links::Stop a link itself, with Links::Follow what it leads to.
// 0, or the error.
int entryKindAt(const std::filesystem::path& path, EntryKind& kind, Links links = Links::Stop);
// Makes one folder: 0, EEXIST when something stands there, or the error.
int makeFolder(const std::filesystem::path& path);
// Moves `from` to `to` within one file system, replacing a file that stands there. 0, or the
// error.
int movePath(const std::filesystem::path& from, const std::filesystem::path& to);
int removeFile(const std::filesystem::path& path);
// Removes a folder if it is empty. 0, or the error.
int removeEmptyFolder(const std::filesystem::path& path);
// Makes a new folder named `pattern` (UTF-8) with its last six characters, XXXXXX, chosen so
// that nothing else has the name. 0 and `pattern` names the folder, or the error.
int makeUniqueFolder(std::string& pattern);
// The errno value of a system's error: itself on POSIX systems, what a Windows code stands for.
int errnoOf(const std::error_code& error);

#ifdef _WIN32
// The errno value that stands for a Windows error code.
int errnoOfWindowsError(unsigned long code);
// Puts random letters and digits in place of the last six characters of `pattern`.
void chooseUniqueSuffix(std::string& pattern);
#endif

} // namespace zr::cli
