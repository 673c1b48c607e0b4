#pragma once
// Runs a C compiler over generated sources, the way a user's build would see them.
#include "generator/projectfiles.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zr::generator::test {

// Why the tools these tests start cannot run in this build, or empty when they can. The
// commands are POSIX shell lines starting the build machine's programs (cc, cmake,
// arm-none-eabi-gcc, qemu-system-arm); the Windows build's tests run under Wine, which has
// neither that shell nor those programs.
std::string whyToolsCannotRunHere();

// Runs a shell command; its exit code (-1 when a signal ended it), and its output and error output.
std::pair<int, std::string> runCommand(const std::string& command);

// Writes the files under `dir`, making the folders they need.
void writeProjectFiles(const std::vector<ProjectFile>& files, const std::filesystem::path& dir);

// Whether `compiler` can be started from PATH.
bool compilerInstalled(const std::string& compiler);

// Writes the files under `dir` and checks every .c file with
// `compiler -std=c99 -Wall -Wextra -Werror -fsyntax-only` (plus `extraFlags`).
// The compiler's messages, empty when every file passed.
std::string compileProject(const std::string& compiler, const std::string& extraFlags,
                           const std::vector<ProjectFile>& files, const std::filesystem::path& dir);

} // namespace zr::generator::test
