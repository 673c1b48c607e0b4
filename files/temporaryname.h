#pragma once
// The name of a whole-or-nothing write's temporary file beside `target` (see wholefile.h).
#include <filesystem>

namespace zr::files {

std::filesystem::path temporaryNameFor(const std::filesystem::path& target);

} // namespace zr::files
