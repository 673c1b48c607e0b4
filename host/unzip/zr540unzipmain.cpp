// zr540-unzip ZIP_PATH DIST_PATH: runs the host command "unzip" from a shell. Its output
// and error lines pass through unchanged; the exit status is 0 when the command answers
// null and 1 when it answers an error, whose text then ends standard error.
#include "host/unzip/unziparchive.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: zr540-unzip ZIP_PATH DIST_PATH\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    const auto answer = zr::host::unzipArchive(argv[1], argv[2], std::cout, std::cerr);
    std::cout.flush();
    if (!answer) {
        std::cerr << answer.error() << '\n';
        return 1;
    }
    return 0;
}
