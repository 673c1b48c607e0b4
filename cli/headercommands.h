#pragma once
// zr540's commands that read a register header: `import`, which turns one back into a
// configuration file, and `check FILE --header HEADER`, which tells a CI job that a committed
// header no longer matches its configuration.
#include "cli/commands.h"

#include <string>

namespace zr::cli {

// Writes the configuration of `header` to `output`; the warnings go to stderr, a refused
// header is invalid input.
int runImport(Console& console, const std::string& header, const std::string& output);

// Checks `file` as `check` does, then compares the register values of `header` with those of
// the header `file` writes: each register that differs is named on stderr and the answer is
// invalid input; comments, white space and the spelling of numbers do not count.
int runCheckHeader(Console& console, const std::string& file, const std::string& header);

} // namespace zr::cli
