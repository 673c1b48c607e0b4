#pragma once
// How Win32 reads a full path, as plain functions that any system can run: the file scope
// on Windows checks the path that Windows will act on, so every spelling that Windows turns
// into another path is either turned into it here too or refused.
//
// - "/" and "\" are one separator; repeated separators are one.
// - "\\?\C:\..." and "\\?\UNC\server\share\..." are the plain forms; every other device or
//   volume path ("\\.\", "\??\", "\\?\GLOBALROOT", "\\?\Volume{...}") is refused.
// - "." goes, ".." takes the name before it away, never above the drive or the share: Win32
//   does both on the text, before any link is met.
// - A name Windows would change or read as something else is refused: one holding ":" (an
//   alternate data stream, "name:stream"), a wildcard or a control character, one ending in
//   a dot or a space (Windows drops them), and a reserved device name (CON, NUL, COM1, LPT1,
//   with an extension too: "nul.txt" is the null device).
// - A drive-relative path ("C:x") or one rooted on no drive ("\x") is refused.
//
// 8.3 short names, links and case are for the system to tell (filescopepath.h): they depend
// on what is on the disk.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::host::windowspath {

struct FullPath {
    std::wstring root;              // "C:\" or "\\server\share\"
    std::vector<std::wstring> names; // below the root, none of them "." or ".."

    // The root followed by the names, joined by "\".
    std::wstring text() const;
    // The same in the form that Win32 takes without reading it again: "\\?\C:\..." or
    // "\\?\UNC\server\share\...".
    std::wstring extendedText() const;
};

// The path as Windows will take it, or why it is refused.
std::expected<FullPath, std::string> parseFullPath(std::wstring_view path);

// Why Windows would not take `name` as the name of one entry; empty when it would.
std::string nameProblem(std::wstring_view name);

bool isReservedDeviceName(std::wstring_view name);

} // namespace zr::host::windowspath
