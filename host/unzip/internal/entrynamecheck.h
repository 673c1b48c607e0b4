#pragma once

#include <string_view>

namespace zr::host::unzip {

// Whether the name check holds names to the Windows file name rules: where they apply only.
#ifdef _WIN32
inline constexpr bool kChecksWindowsFileNames = true;
#else
inline constexpr bool kChecksWindowsFileNames = false;
#endif

// Whether an entry's stored name may be written under the output folder. A name is refused
// when it holds a NUL, starts at a root ("/", "\", which also covers UNC and "\\?\" paths)
// or with a drive ("C:"), or when its ".." components climb above the folder. On Windows it
// is also refused when one of its components is not a Windows file name (below).
bool isSafeEntryName(std::string_view name);

// Whether Windows keeps a path component as a file of exactly this name in its folder. It
// does not for a device name ("CON", "aux.txt", "COM1"), which opens the device wherever the
// folder is; for a name with ':', which writes a hidden stream of another file; for <>"|?*
// and control characters; and for a name ending in a dot or a space, which Windows drops,
// so that "a." overwrites "a" and "..." can turn into "..". The components "." and ".." are
// left to the climb test.
bool isWindowsFileName(std::string_view component);

} // namespace zr::host::unzip
