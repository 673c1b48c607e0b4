#pragma once
// The input files of zr540's subcommands, read whole.
#include "cli/commands.h"
#include "config/configfile.h"
#include "cli/exitstatus.h"

#include <cstddef>
#include <string>

namespace zr::cli {

// The most any input of the subcommands holds: a configuration and a register header are
// each refused beyond 1 MiB.
inline constexpr std::size_t kMaxInputBytes = 1024 * 1024;
static_assert(kMaxInputBytes >= config::kMaxConfigFileBytes);

// A file's bytes; a folder or a file that cannot be read is invalid input. Reading stops
// after `maxBytes` + 1 bytes, so that a file too large, /dev/zero or an endless pipe comes
// back cut off just past the limit, for its format's reader to refuse by its size.
Outcome<std::string> readBytes(const std::string& path, std::size_t maxBytes = kMaxInputBytes);

// A configuration file read as the desktop tool opens it; keys it does not know are
// reported on `console.err` and left out.
Outcome<config::ConfigDocument> openConfigFile(Console& console, const std::string& path);

} // namespace zr::cli
