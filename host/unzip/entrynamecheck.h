#pragma once

#include <string_view>

namespace zr::host::unzip {

// Whether an entry's stored name may be written under the output folder. A name is refused
// when it holds a NUL, starts at a root ("/", "\", which also covers UNC paths) or with a
// drive ("C:"), or when its ".." components climb above the folder.
bool isSafeEntryName(std::string_view name);

} // namespace zr::host::unzip
