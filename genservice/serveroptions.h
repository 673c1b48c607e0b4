#pragma once
// The command line of zr540-gen-service: --address A --port P.
#include "base/result.h"

#include <span>
#include <string>

namespace zr::genservice {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 8081;
    bool help = false;
};

// The arguments after the program's name.
Result<ServerOptions> parseServerOptions(std::span<const char* const> args);

// What --help prints.
std::string serverUsage();

} // namespace zr::genservice
