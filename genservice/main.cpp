// zr540-gen-service: the tool's generation service, on this machine.
#include "genservice/genserver.h"
#include "base/programconsole.h"
#include "genservice/serveroptions.h"
#include "genservice/tokenfile.h"
#include "base/wireprotocol.h"

#include <csignal>
#include <iostream>

namespace {

// A signal handler receives only the signal number, so it reaches the server through this pointer,
// which is null except around serve().
zr::genservice::GenServer* g_server = nullptr;

void stopOnSignal(int)
{
    // stop() only flags the listening loop and shuts the socket; safe enough here.
    if (g_server)
        g_server->stop();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zr::genservice;
    zr::prepareStandardStreams();
    const std::vector<std::string> arguments = zr::programArguments(argc, argv);
    std::vector<const char*> args;
    for (const std::string& argument : arguments)
        args.push_back(argument.c_str());
    const auto options = parseServerOptions(args);
    if (!options) {
        std::cerr << "zr540-gen-service: " << options.error() << "\n" << serverUsage();
        return 2;
    }
    if (options->help) {
        std::cout << serverUsage();
        return 0;
    }

    std::string token;
    if (!options->tokenFile.empty()) {
        auto read = readTokenFile(options->tokenFile);
        if (!read) {
            std::cerr << "zr540-gen-service: --token-file " << read.error() << "\n";
            return 2;
        }
        token = std::move(*read);
    }

    prepareServiceProcess();
    GenServer server([](std::string_view line) { std::cerr << line << std::flush; });
    if (!token.empty())
        server.requireToken(std::move(token));
    const auto port = server.bind(options->address, options->port);
    if (!port) {
        std::cerr << "zr540-gen-service: cannot listen on " << options->address << ":" << options->port << ": "
                  << port.error() << "\n";
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::cerr << "zr540-gen-service: listening on http://" << options->address << ":" << *port
              << zr::kServicePathPrefix << (options->tokenFile.empty() ? "" : " (a token is required)") << "\n";
    if (options->tokenFile.empty() && !isLoopbackAddress(options->address))
        std::cerr << "zr540-gen-service: warning: " << options->address
                  << " is not a loopback address and no --token-file is given: anyone who can reach it may use "
                     "the service, unless a reverse proxy with TLS and its own access control stands in front\n";
    const bool served = server.serve();
    g_server = nullptr;
    return served ? 0 : 1;
}
