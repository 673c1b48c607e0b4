// The generated C compiles: every preset and the edge configurations, with the host
// compiler and the Cortex-M0 cross compiler (skipped outside CI when it is not installed).
#include "tests/generator/support/ccompiler.h"
#include "config/observedconfig.h"
#include "generator/projectfiles.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace zr::generator::test {
namespace {

namespace fs = std::filesystem;
using config::ObservedConfig;
namespace key = zr::config::key;

// The name labels a failure through SCOPED_TRACE; the request is the text that compileAll parses.
struct Configuration {
    std::string name;
    std::string request;
};

// The position in this list also names the build directory in compileAll: preset 1 compiles in
// "0".
std::vector<Configuration> configurations()
{
    std::vector<Configuration> list;
    for (int preset = 0; preset < kPresetCount; ++preset)
        list.push_back({"preset " + std::to_string(preset + 1), presetRequest(preset)});
    // The preset index counts from 0 while the labels above count from 1, so index 3 edits "preset
    // 4".
    const auto edit = [&](std::string name, int preset, std::function<void(ObservedConfig&)> change) {
        list.push_back({std::move(name), editedRequest(preset, change)});
    };
    // Empty payloads: a loop bound of 0 must not trip -Wtype-limits or a zero-size array.
    edit("zero lengths, transmitter", 0, [](ObservedConfig& c) { c.set(key::txLen, 0); c.set(key::rxLen, 0); });
    edit("zero lengths, enhance receiver", 3, [](ObservedConfig& c) { c.set(key::txLen, 0); c.set(key::rxLen, 0); });
    edit("largest lengths", 1, [](ObservedConfig& c) { c.set(key::txLen, 128); c.set(key::rxLen, 128); });
    // Two address texts are odd as well, one empty and one a single digit; the C written from them
    // must still compile.
    edit("narrowest addresses, multi-pipe", 3, [](ObservedConfig& c) {
        c.set(key::txAddrWidth, 2);
        c.set(key::rxAddrWidth, 2);
        c.set(key::enMultiPipe, 1);
        c.set(key::txAddr0, "");
        c.set(key::rxAddr4, "0");
    });
    edit("bounds of every number", 2, [](ObservedConfig& c) {
        c.set(key::channel, 2485);
        c.set(key::txPower, 9);
        c.set(key::crc, 3);
        c.set(key::dataRate, 2);
        c.set(key::spiClk, 8);
        c.set(key::autoDelayUs, 4000);
        c.set(key::autoMaxCnt, 15);
    });
    edit("VX2 little endian, all flags on", 5, [](ObservedConfig& c) {
        c.set(key::endian, 0);
        c.set(key::crcSkipAddr, 1);
        c.set(key::scrSkipAddr, 1);
        c.set(key::enManuPid, 1);
        c.set(key::enRxPlLenLimit, 1);
        c.set(key::channel, 2400);
        c.set(key::trxMode, 0);
    });
    return list;
}

class GeneratedCodeTest : public ::testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP, FAIL and ASSERT_TRUE return from the function they stand in, so it has to be
    // void, and the caller runs on after them: a test should do nothing after this call that
    // relies on the compile.
    void compileAll(const std::string& flags)
    {
        if (const std::string why = whyToolsCannotRunHere(); !why.empty())
            GTEST_SKIP() << why;
        // CI installs both compilers (scripts/install-deps.sh); there a missing one is a fault.
        if (!compilerInstalled(GetParam())) {
            // getenv gives null just for an unset variable, so even an empty CI turns the skip
            // into a failure.
            if (std::getenv("CI"))
                FAIL() << GetParam() << " is not installed; scripts/install-deps.sh installs it";
            GTEST_SKIP() << GetParam() << " is not installed";
        }
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        const fs::path root = fs::temp_directory_path() / ("zr-gencode-" + std::to_string(::getpid()));
        const auto list = configurations();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Configuration& c = list[i];
            SCOPED_TRACE(c.name);
            const auto settings = parseGenerationRequest(c.request);
            ASSERT_TRUE(settings) << settings.error();
            const fs::path dir = root / std::to_string(i);
            // Clears what an earlier process with the same id may have left; a path that does not
            // exist is no error here.
            fs::remove_all(dir);
            // An empty result means success. EXPECT lets the remaining configurations compile
            // after a failure and prints the returned text.
            EXPECT_EQ(compileProject(GetParam(), flags, projectFilesOf(*settings), dir), "");
        }
        fs::remove_all(root);
    }
};

TEST_P(GeneratedCodeTest, EveryConfigurationCompiles)
{
    compileAll(GetParam() == "arm-none-eabi-gcc" ? "-mcpu=cortex-m0 -mthumb" : "");
}

// The generator names the instances "host" and "arm" because gtest takes no dashes in a test name,
// which rules out "arm-none-eabi-gcc" itself.
INSTANTIATE_TEST_SUITE_P(Compilers, GeneratedCodeTest, ::testing::Values("cc", "arm-none-eabi-gcc"),
                         [](const auto& info) { return info.param == "cc" ? "host" : "arm"; });

} // namespace
} // namespace zr::generator::test
