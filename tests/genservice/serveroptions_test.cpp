// The service's command line, as scripts/run.sh and the benchmark call it.
#include "genservice/serveroptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr::genservice {
namespace {

TEST(ServerOptionsTest, CommandLines)
{
    // The address and port of a refused row are fillers that no check reads. The port rows sit at
    // the edges: 0 is accepted, 65536 is one more than 16 bits can hold, and 80x starts with
    // digits but does not end with them.
    const struct {
        std::vector<const char*> args;
        std::string address;
        int port;
        std::string error; // empty when the line is accepted
    } cases[] = {
        {{}, "127.0.0.1", 8081, ""},
        {{"--address", "127.0.0.1", "--port", "8081"}, "127.0.0.1", 8081, ""},
        {{"--port", "0"}, "127.0.0.1", 0, ""},
        {{"--address", "0.0.0.0"}, "0.0.0.0", 8081, ""},
        {{"--port", "65536"}, "", 0, "--port: 65536 is not a port number"},
        {{"--port", "80x"}, "", 0, "--port: 80x is not a port number"},
        {{"--port"}, "", 0, "--port needs a value"},
        {{"--verbose"}, "", 0, "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        const auto options = parseServerOptions(c.args);
        if (c.error.empty()) {
            ASSERT_TRUE(options) << options.error();
            EXPECT_EQ(options->address, c.address);
            EXPECT_EQ(options->port, c.port);
        } else {
            ASSERT_FALSE(options);
            // Only the start of the message is compared, so the parser may add more after it, and
            // a mismatch prints the whole message.
            EXPECT_TRUE(options.error().starts_with(c.error)) << options.error();
        }
    }
}

} // namespace
} // namespace zr::genservice
