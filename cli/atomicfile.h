#pragma once
// Output files appear whole or not at all: the bytes go to a temporary file in the same
// folder, which is renamed over the target only when everything was written.
#include "exitstatus.h"

#include <filesystem>
#include <string_view>

namespace zr::cli {

Outcome<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace zr::cli
