#pragma once
// The outputs named on zr540's command line. "-" is standard output. A regular file, or a
// path where nothing is yet, is written whole or not at all: the bytes go to a temporary
// file in the same folder, renamed over the file only when everything was written. A link
// is followed to the file it names, which is replaced the same way and the link kept. A
// device, a pipe or a socket is written directly, as a shell's redirection would.
#include "cli/exitstatus.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace zr::cli {

// `name` as given on the command line; the failure names it.
Outcome<void> writeNamedOutput(const std::string& name, std::string_view bytes, std::ostream& standardOutput);

// Replaces (or makes) the regular file at `path` whole or not at all; `shownName` names it
// in the failure. Its temporary is removed on failure and on SIGINT or SIGTERM.
Outcome<void> replaceFileWhole(const std::filesystem::path& path, std::string_view bytes, std::string_view shownName);

} // namespace zr::cli
