/*
 * Hands on the arguments after argv[0] unchanged and leaves the streams as they are.
 */
#include "cli/programconsole.h"

namespace zr::cli {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void prepareStandardStreams() {}

} // namespace zr::cli
