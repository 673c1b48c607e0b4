// zr540 import and zr540 check --header as a CI job runs them: the exit codes, what goes to
// stderr, and nothing written for a refused header.
#include "tests/cli/support/programs.h"

#include <gtest/gtest.h>

#include <regex>

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

class HeaderCommandsTest : public ::testing::Test {
protected:
    HeaderCommandsTest()
    {
        EXPECT_EQ(runZr540({"new", "--preset", "4", "-o", "radio.zr540"}, folder.path()).code, 0);
        EXPECT_EQ(runZr540({"header", "radio.zr540", "-o", "easy_reg.h"}, folder.path()).code, 0);
        header = readFile(folder / "easy_reg.h");
    }

    ScratchFolder folder;
    std::string header;
};

TEST_F(HeaderCommandsTest, AnImportedHeaderWritesTheSameHeaderAgain)
{
    const auto imported = runZr540({"import", "easy_reg.h", "-o", "back.zr540"}, folder.path());
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_TRUE(imported.out.empty());
    EXPECT_EQ(imported.err, ""); // a header the tool wrote tells all its configuration holds
    const auto again = runZr540({"header", "back.zr540"}, folder.path());
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, header);
}

TEST_F(HeaderCommandsTest, ARefusedHeaderWritesNothing)
{
    writeFile(folder / "other.h", "#define NRF_CONFIG 0x00\n");
    const auto refused = runZr540({"import", "other.h", "-o", "back.zr540"}, folder.path());
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "other.h: defines no ZR540_VAL_ register values: not a ZR540 register header\n");
    EXPECT_FALSE(fs::exists(folder / "back.zr540"));
}

TEST_F(HeaderCommandsTest, TheStaleCheckCountsRegisterValuesOnly)
{
    // Comments, white space and line ends changed: the same registers.
    writeFile(folder / "reformatted.h",
              std::regex_replace(std::regex_replace(header, std::regex(R"(/\*[^*]*\*/)"), ""), std::regex("\n"),
                                 "\r\n"));
    const auto untouched = runZr540({"check", "radio.zr540", "--header", "easy_reg.h"}, folder.path());
    EXPECT_EQ(untouched.code, 0) << untouched.err;
    EXPECT_EQ(untouched.err, "");
    const auto reformatted = runZr540({"check", "radio.zr540", "--header", "reformatted.h"}, folder.path());
    EXPECT_EQ(reformatted.code, 0) << reformatted.err;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(header, m, std::regex(R"(#define ZR540_VAL_TX_PL_LEN +(0x[0-9A-F]{2})u)")));
    const std::string written = m[1];
    const int line = static_cast<int>(std::count(header.begin(), header.begin() + m.position(), '\n')) + 1;
    writeFile(folder / "stale.h", std::regex_replace(header, std::regex(R"((ZR540_VAL_TX_PL_LEN +)0x[0-9A-F]{2}u)"),
                                                     "$010x11u"));
    const auto stale = runZr540({"check", "radio.zr540", "--header", "stale.h"}, folder.path());
    EXPECT_EQ(stale.code, 1);
    EXPECT_EQ(stale.err, "stale.h: line " + std::to_string(line) + ": TX_PL_LEN: 0x11, radio.zr540 writes " + written
                             + "\nstale.h: stale: 1 register value differs from what radio.zr540 writes\n");
}

TEST_F(HeaderCommandsTest, TheStaleCheckTakesOneFile)
{
    const auto two = runZr540({"check", "radio.zr540", "radio.zr540", "--header", "easy_reg.h"}, folder.path());
    EXPECT_EQ(two.code, 2);
    const auto missing = runZr540({"check", "radio.zr540", "--header", "none.h"}, folder.path());
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find("none.h: cannot open the file"), 0u) << missing.err;
}

} // namespace
} // namespace zr::cli::test
