#pragma once
// The command line of zr540-gen-service: --address A --port P [--token-file FILE].
#include "base/result.h"

#include <span>
#include <string>
#include <string_view>

namespace zr::genservice {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 8081;
    // Empty: no token is required.
    std::string tokenFile;
    bool help = false;
};

// The arguments after the program's name.
Result<ServerOptions> parseServerOptions(std::span<const char* const> args);

// Whether only this machine can reach a service listening on address: 127.0.0.0/8, ::1 or
// localhost. Any other, 0.0.0.0 among them, may be reachable from elsewhere.
bool isLoopbackAddress(std::string_view address);

// What --help prints.
std::string serverUsage();

} // namespace zr::genservice
