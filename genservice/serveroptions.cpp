#include "serveroptions.h"

#include <charconv>
#include <string_view>

namespace zr::genservice {

Result<ServerOptions> parseServerOptions(std::span<const char* const> args)
{
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg != "--address" && arg != "--port")
            return Error("unknown option " + std::string(arg));
        if (i + 1 >= args.size())
            return Error(std::string(arg) + " needs a value");
        const std::string_view value = args[++i];
        if (arg == "--address") {
            if (value.empty())
                return Error("--address needs a value");
            options.address = value;
            continue;
        }
        int port = -1;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
        if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
            return Error("--port: " + std::string(value) + " is not a port number (0 to 65535)");
        options.port = port;
    }
    return options;
}

} // namespace zr::genservice
