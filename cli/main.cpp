// zr540: generates the ZR540 register header and Keil project from configuration files,
// checks and compares them; for firmware builds and CI.
#include "cli/commandline.h"
#include "cli/interruptcleanup.h"
#include "base/programconsole.h"

#include <iostream>

int main(int argc, char** argv)
{
    zr::prepareStandardStreams();
    zr::cli::removeTemporariesOnInterrupt();
    const std::vector<std::string> arguments = zr::programArguments(argc, argv);
    std::vector<const char*> args;
    for (const std::string& argument : arguments)
        args.push_back(argument.c_str());
    return zr::cli::runCommandLine(args, std::cout, std::cerr);
}
