#include "genservice/serveroptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <string_view>
#include <vector>

namespace zr::genservice {

namespace {

constexpr const char* kProgram = "zr540-gen-service";

// A CLI11 check: an empty string accepts the value, any other text is the error.
std::string portProblem(const std::string& value)
{
    int port = -1;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
    // "80a" stops before its end and "70000" exceeds the range, so both are refused.
    if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
        return fmt::format("{} is not a port number (0 to 65535)", value);
    return {};
}

void describe(CLI::App& app, ServerOptions& options)
{
    app.set_help_flag();
    app.add_flag("-h,--help", options.help, "show this help");
    app.add_option("--address", options.address, "address to listen on")
        ->type_name("ADDRESS")
        ->capture_default_str()
        ->check([](const std::string& value) { return value.empty() ? std::string("needs a value") : std::string(); });
    app.add_option("--port", options.port, "TCP port, 0 to 65535; 0 picks a free one")
        ->type_name("PORT")
        ->capture_default_str()
        ->check(portProblem);
    app.add_option("--token-file", options.tokenFile,
                   "require the token this file holds (readable by its owner only) as "
                   "'Authorization: Bearer TOKEN' on every request but GET /zr540/hello")
        ->type_name("FILE")
        ->check([](const std::string& value) { return value.empty() ? std::string("needs a value") : std::string(); });
    // Unknown arguments are reported in our own words below.
    app.allow_extras();
}

} // namespace

Result<ServerOptions> parseServerOptions(std::span<const char* const> args)
{
    ServerOptions options;
    CLI::App app {"The tool's generation service, on this machine.", kProgram};
    describe(app, options);
    // CLI11 takes the first entry as the program's name, so one is put back.
    std::vector<const char*> argv {kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ArgumentMismatch& e) {
        // "--port: 1 required PORT missing": the option came without its value.
        const std::string_view what = e.what();
        // ArgumentMismatch derives from ParseError, so its handler must stay first.
        return Error(fmt::format("{} needs a value", what.substr(0, what.find(':'))));
    } catch (const CLI::ParseError& e) {
        return Error(e.what());
    }
    if (!app.remaining().empty())
        return Error("unknown option " + app.remaining().front());
    return options;
}

bool isLoopbackAddress(std::string_view address)
{
    return address == "localhost" || address == "::1" || address == "[::1]" || address.starts_with("127.");
}

std::string serverUsage()
{
    // Untouched options, so the help shows the real defaults.
    ServerOptions options;
    CLI::App app {"The tool's generation service, on this machine.", kProgram};
    describe(app, options);
    return app.help();
}

} // namespace zr::genservice
