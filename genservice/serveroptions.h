#pragma once
// The command line of zr540-gen-service: --address A --port P.
#include "result.h"

#include <span>
#include <string>

namespace zr::genservice {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 8081;
    bool help = false;
};

inline constexpr const char* kUsage =
    "usage: zr540-gen-service [--address ADDRESS] [--port PORT]\n"
    "  --address ADDRESS  address to listen on (default 127.0.0.1)\n"
    "  --port PORT        TCP port, 0 to 65535 (default 8081; 0 picks a free one)\n";

Result<ServerOptions> parseServerOptions(std::span<const char* const> args);

} // namespace zr::genservice
