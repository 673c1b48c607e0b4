// zr540-unzip ZIP_PATH DIST_PATH: runs the host command "unzip" from a shell. Its output
// and error lines pass through unchanged; the exit status is 0 when the command answers
// null and 1 when it answers an error, whose text then ends standard error.
#include "host/unzip/unziparchive.h"

#include "base/programconsole.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// The command takes its paths as UTF-8.
int main(int argc, char** argv)
{
    zr::prepareStandardStreams();
    const std::vector<std::string> args = zr::programArguments(argc, argv);
    if (args.size() != 2) {
        std::cerr << "usage: zr540-unzip ZIP_PATH DIST_PATH\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
#ifndef _WIN32
    // The container reader turns each entry's date into a time with mktime, which looks at
    // /etc/localtime again for every entry while TZ is unset. Naming that same file reads it
    // once and leaves every time as it was (the files' own times are the system's anyway).
    if (std::getenv("TZ") == nullptr)
        ::setenv("TZ", ":/etc/localtime", 0);
#endif
    const auto answer = zr::host::unzipArchive(args[0], args[1], std::cout, std::cerr);
    std::cout.flush();
    if (!answer) {
        std::cerr << answer.error() << '\n';
        return 1;
    }
    return 0;
}
