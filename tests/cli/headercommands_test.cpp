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
    // The headers are compared, not the two configurations. They come from files of different
    // names, so the header's text must not depend on the name of its configuration.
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

TEST_F(HeaderCommandsTest, TheStaleCheckCountsRegisterValuesNotTheirSpelling)
{
    // Comments, white space and line ends changed: the same registers.
    writeFile(folder / "reformatted.h",
              std::regex_replace(std::regex_replace(header, std::regex(R"(/\*[^*]*\*/)"), ""), std::regex("\n"),
                                 "\r\n"));
    // The header as written is checked first, so that a failure of the reformatted one can only
    // come from the changes in its spelling.
    const auto untouched = runZr540({"check", "radio.zr540", "--header", "easy_reg.h"}, folder.path());
    EXPECT_EQ(untouched.code, 0) << untouched.err;
    EXPECT_EQ(untouched.err, "");
    const auto reformatted = runZr540({"check", "radio.zr540", "--header", "reformatted.h"}, folder.path());
    EXPECT_EQ(reformatted.code, 0) << reformatted.err;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(header, m, std::regex(R"(#define ZR540_VAL_TX_PL_LEN +(0x[0-9A-F]{2})u)")));
    const std::string written = m[1];
    const int line = static_cast<int>(std::count(header.begin(), header.begin() + m.position(), '\n')) + 1;
    // "$01" is the two-digit form of group 1, followed by the literal 0x11u; "$10x11u" would be
    // read as group 10. The pattern wants a space and a value after the name, so it changes the
    // definition and not the name's use in the init table.
    writeFile(folder / "stale.h", std::regex_replace(header, std::regex(R"((ZR540_VAL_TX_PL_LEN +)0x[0-9A-F]{2}u)"),
                                                     "$010x11u"));
    const auto stale = runZr540({"check", "radio.zr540", "--header", "stale.h"}, folder.path());
    EXPECT_EQ(stale.code, 1);
    EXPECT_EQ(stale.err, "stale.h: line " + std::to_string(line) + ": TX_PL_LEN: 0x11, radio.zr540 writes " + written
                             + "\nstale.h: stale: 1 register value differs from what radio.zr540 writes\n");
}

TEST_F(HeaderCommandsTest, TheStaleCheckComparesTheInitTablesEntriesAndOrder)
{
    const std::string config = "    {ZR540_REG_CONFIG, ZR540_VAL_CONFIG},\n";
    const std::string rfCh = "    {ZR540_REG_RF_CH, ZR540_VAL_RF_CH},\n";
    const auto at = header.find(rfCh);
    // Fatal, because erase and insert below throw when given npos as a position.
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(header.find(config), std::string::npos);
    // Both altered headers have their difference on this line: one puts CONFIG there, the other
    // changes the RF_CH entry in place.
    const std::string line = std::to_string(std::count(header.begin(), header.begin() + at, '\n') + 1);
    std::string reordered = header;
    // CONFIG is the last entry, behind RF_CH, so erasing it first leaves the position "at" valid
    // for the insert.
    reordered.erase(reordered.find(config), config.size());
    reordered.insert(at, config); // the radio powers up before its settings are written
    std::string swapped = header;
    // The defined register values stay as they were; only the pair in the table is wrong, so the
    // value comparison alone would not find it.
    swapped.replace(at, rfCh.size(), "    {ZR540_REG_RF_CH, ZR540_VAL_RF_SETUP},\n");
    const struct {
        std::string text;
        std::string entry;
    } cases[] = {
        {reordered, "CONFIG: {ZR540_REG_CONFIG, ZR540_VAL_CONFIG} is entry 1 of zr540_init_table, where radio.zr540 "
                    "writes it as entry 23 of 23"},
        {swapped, "RF_CH: entry 1 of zr540_init_table is {ZR540_REG_RF_CH, ZR540_VAL_RF_SETUP}, where radio.zr540 "
                  "writes {ZR540_REG_RF_CH, ZR540_VAL_RF_CH}"},
    };
    for (const auto& c : cases) {
        writeFile(folder / "table.h", c.text);
        const auto checked = runZr540({"check", "radio.zr540", "--header", "table.h"}, folder.path());
        EXPECT_EQ(checked.code, 1) << c.entry;
        // Moving CONFIG from entry 23 to entry 1 shifts the 22 others by one place, yet only the
        // moved entry is reported and counted.
        EXPECT_EQ(checked.err, "table.h: line " + line + ": " + c.entry
                                   + "\ntable.h: stale: 1 init table entry differs from what radio.zr540 writes\n");
        // The import holds the table to the same rule.
        EXPECT_EQ(runZr540({"import", "table.h", "-o", "back.zr540"}, folder.path()).code, 1) << c.entry;
    }

    // Both kinds at once are counted together.
    writeFile(folder / "both.h", std::regex_replace(reordered, std::regex(R"((ZR540_VAL_TX_PL_LEN +)0x[0-9A-F]{2}u)"),
                                                    "$010x11u"));
    const auto both = runZr540({"check", "radio.zr540", "--header", "both.h"}, folder.path());
    EXPECT_EQ(both.code, 1);
    // The altered TX_PL_LEN is the one register value and the moved CONFIG the one table entry.
    EXPECT_TRUE(both.err.ends_with(
        "both.h: stale: 1 register value and 1 init table entry differ from what radio.zr540 writes\n"))
        << both.err;
}

TEST_F(HeaderCommandsTest, TheStaleCheckTakesOneFile)
{
    // The same valid file given twice, with a header that exists, so only the number of files can
    // be at fault.
    const auto two = runZr540({"check", "radio.zr540", "radio.zr540", "--header", "easy_reg.h"}, folder.path());
    EXPECT_EQ(two.code, 2);
    const auto missing = runZr540({"check", "radio.zr540", "--header", "none.h"}, folder.path());
    EXPECT_EQ(missing.code, 1);
    // Position 0 means the message starts with this text; the system's reason after it is left
    // open.
    EXPECT_EQ(missing.err.find("none.h: cannot open the file"), 0u) << missing.err;
}

} // namespace
} // namespace zr::cli::test
