#pragma once
// zr540's command line (CLI11): the subcommands new, header, project, check and diff, each
// with its own --help, and --version.
#include <ostream>
#include <span>

namespace zr::cli {

// `args` without the program's name. The exit code: 0 done, 1 invalid input, 2 usage,
// 3 the service or a write failed, or anything else went wrong (an exception, memory ran
// out): then one line on `err`.
int runCommandLine(std::span<const char* const> args, std::ostream& out, std::ostream& err);

} // namespace zr::cli
