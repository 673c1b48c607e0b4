#pragma once
// The input files of zr540's subcommands, read whole.
#include "cli/commands.h"
#include "config/configfile.h"
#include "cli/exitstatus.h"

#include <string>

namespace zr::cli {

// A file's bytes; a folder or a file that cannot be read is invalid input.
Outcome<std::string> readBytes(const std::string& path);

// A configuration file read as the desktop tool opens it; keys it does not know are
// reported on `console.err` and left out.
Outcome<config::ConfigDocument> openConfigFile(Console& console, const std::string& path);

} // namespace zr::cli
