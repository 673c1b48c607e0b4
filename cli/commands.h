#pragma once
// The bodies of zr540's subcommands. Each writes its result to `out` or to files, its
// problems to `err`, and returns the exit code.
#include <ostream>
#include <string>
#include <vector>

namespace zr::cli {

struct Console {
    std::ostream& out;
    std::ostream& err;
};

int runNew(Console& console, const std::string& preset, const std::string& output);
// `output` empty: the header goes to `out`. `serviceUrl` empty: generated in-process.
int runHeader(Console& console, const std::string& file, const std::string& output, const std::string& serviceUrl);
// Exactly one of `folder` and `zip` is given; `format` is "keil" or "cmake".
int runProject(Console& console, const std::string& file, const std::string& folder, const std::string& zip,
               const std::string& serviceUrl, const std::string& format);
int runCheck(Console& console, const std::vector<std::string>& files);
// `exitCode`: exit with kDiffers when the two differ.
int runDiff(Console& console, const std::string& a, const std::string& b, bool json, bool exitCode);
int runExplain(Console& console, const std::string& file, bool json);

} // namespace zr::cli
