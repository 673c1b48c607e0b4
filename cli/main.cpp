// zr540: generates the ZR540 register header and Keil project from configuration files,
// checks and compares them; for firmware builds and CI.
#include "cli/commandline.h"
#include "cli/interruptcleanup.h"

#include <iostream>

int main(int argc, char** argv)
{
    zr::cli::removeTemporariesOnInterrupt();
    return zr::cli::runCommandLine({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)}, std::cout,
                                   std::cerr);
}
