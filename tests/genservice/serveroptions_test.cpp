// The service's command line, as scripts/run.sh and the benchmark call it.
#include "genservice/serveroptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr::genservice {
namespace {

TEST(ServerOptionsTest, CommandLines)
{
    const struct {
        std::vector<const char*> args;
        std::string address;
        int port;
        std::string tokenFile;
        std::string error; // empty when the line is accepted
    } cases[] = {
        {{}, "127.0.0.1", 8081, "", ""},
        {{"--address", "127.0.0.1", "--port", "8081"}, "127.0.0.1", 8081, "", ""},
        {{"--port", "0"}, "127.0.0.1", 0, "", ""},
        {{"--address", "0.0.0.0"}, "0.0.0.0", 8081, "", ""},
        {{"--address", "0.0.0.0", "--token-file", "/etc/zr540/token"}, "0.0.0.0", 8081, "/etc/zr540/token", ""},
        {{"--port", "65536"}, "", 0, "", "--port: 65536 is not a port number"},
        {{"--port", "80x"}, "", 0, "", "--port: 80x is not a port number"},
        {{"--port"}, "", 0, "", "--port needs a value"},
        {{"--token-file"}, "", 0, "", "--token-file needs a value"},
        {{"--verbose"}, "", 0, "", "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        const auto options = parseServerOptions(c.args);
        if (c.error.empty()) {
            ASSERT_TRUE(options) << options.error();
            EXPECT_EQ(options->address, c.address);
            EXPECT_EQ(options->port, c.port);
            EXPECT_EQ(options->tokenFile, c.tokenFile);
        } else {
            ASSERT_FALSE(options);
            EXPECT_TRUE(options.error().starts_with(c.error)) << options.error();
        }
    }
}

} // namespace
} // namespace zr::genservice

namespace zr::genservice {
namespace {

// The start-up warning hangs on it: an address taken for loopback wrongly serves the network
// without a word.
TEST(ServerOptionsTest, OnlyLoopbackAddressesCountAsThisMachineAlone)
{
    for (const char* address : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(isLoopbackAddress(address)) << address;
    for (const char* address : {"0.0.0.0", "::", "192.168.1.20", "10.127.0.1", "team-server", "1.127.0.0"})
        EXPECT_FALSE(isLoopbackAddress(address)) << address;
}

} // namespace
} // namespace zr::genservice
