/*
 * Everything that starts a program goes through a pipe that yields an exit code and one string of
 * mixed output. The compiler lookup reads only the code, while the project check also keeps the
 * text. That check writes the whole project first, then starts the compiler once per .c file.
 */
#include "tests/generator/support/ccompiler.h"

#include <cstdio>
#include <fstream>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace zr::generator::test {

std::string whyToolsCannotRunHere()
{
#ifdef _WIN32
    return "starts the build machine's C compilers, CMake and QEMU through a POSIX shell, which a Windows "
           "program under Wine cannot; the Linux build runs it";
#else
    return {};
#endif
}

std::pair<int, std::string> runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, "cannot run " + command};
    char buffer[4096];
    // Reads until fread returns 0; appending by count keeps zero bytes in the output.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
#ifdef _WIN32
    return {status, output}; // the exit code itself
#else
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
#endif
}

void writeProjectFiles(const std::vector<ProjectFile>& files, const std::filesystem::path& dir)
{
    for (const ProjectFile& file : files) {
        const auto path = dir / file.path;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before a compiler starts.
        std::ofstream(path, std::ios::binary) << file.content;
    }
}

bool compilerInstalled(const std::string& compiler)
{
    return runCommand("command -v " + compiler).first == 0;
}

std::string compileProject(const std::string& compiler, const std::string& extraFlags,
                           const std::vector<ProjectFile>& files, const std::filesystem::path& dir)
{
    writeProjectFiles(files, dir);
    std::string includes;
    for (const ProjectFile& file : files) {
        // A header src/a.h under /tmp/p adds -I'/tmp/p/src'; two headers in one folder add it
        // twice.
        if (file.path.ends_with(".h"))
            includes += " -I'" + (dir / file.path).parent_path().string() + "'";
    }
    std::string messages;
    for (const ProjectFile& file : files) {
        if (!file.path.ends_with(".c"))
            continue;
        const auto [status, output] = runCommand(compiler + " -std=c99 -Wall -Wextra -Werror -fsyntax-only " + extraFlags
                                          + includes + " '" + (dir / file.path).string() + "'");
        // Since -Werror turns warnings into failures, output that comes with exit code 0 is
        // dropped.
        if (status != 0)
            messages += file.path + ":\n" + output;
    }
    return messages;
}

} // namespace zr::generator::test
