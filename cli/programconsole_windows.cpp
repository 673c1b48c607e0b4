#include "cli/programconsole.h"

#include "cli/filesteps.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace zr::cli {

std::vector<std::string> programArguments(int, char**)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i)
        arguments.push_back(utf8FromPath(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return arguments;
}

void prepareStandardStreams()
{
    // No "\n" becomes "\r\n" on the way out; the text is UTF-8, and a console shows it so.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace zr::cli
