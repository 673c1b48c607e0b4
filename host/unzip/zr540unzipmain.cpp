// zr540-unzip ZIP_PATH DIST_PATH: runs the host command "unzip" from a shell. Its output
// and error lines pass through unchanged; the exit status is 0 when the command answers
// null and 1 when it answers an error, whose text then ends standard error.
#include "host/unzip/unziparchive.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The arguments after the program's name, as UTF-8: the command takes its paths so. Windows
// hands them over as UTF-16, the narrow ones being in the ANSI code page; its streams are
// set to binary so that the lines pass unchanged, and a console shows them as UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc, (void)argv;
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), bytes, nullptr, nullptr);
        argument.pop_back(); // the terminating zero
        arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    return arguments;
#else
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = utf8Arguments(argc, argv);
    if (args.size() != 2) {
        std::cerr << "usage: zr540-unzip ZIP_PATH DIST_PATH\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    const auto answer = zr::host::unzipArchive(args[0], args[1], std::cout, std::cerr);
    std::cout.flush();
    if (!answer) {
        std::cerr << answer.error() << '\n';
        return 1;
    }
    return 0;
}
