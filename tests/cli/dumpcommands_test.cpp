// zr540 check --dump, explain --dump and import --dump as a hardware-in-the-loop job runs
// them: the exit codes, what goes to stderr, and nothing written for a refused dump.
#include "tests/cli/support/programs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

// Holds a board's register dump against a configuration, or decodes it alone, by running zr540 in
// a scratch folder. The constructor makes radio.zr540 and keeps the registers that explain --json
// gives for it; writeDump turns them into board.txt, altered where a test asks for it, so the dump
// follows the preset and no table of values is kept here. Tests of short or broken dumps write
// board.txt by hand. The exit code tells the outcomes apart: 0 for success, 1 for a differing or
// refused dump, 2 for a wrong command line.
class DumpCommandsTest : public ::testing::Test {
protected:
    DumpCommandsTest()
    {
        // Preset 4: a K3M receiver in enhance mode, multi-pipe reception off.
        EXPECT_EQ(runZr540({"new", "--preset", "4", "-o", "radio.zr540"}, folder.path()).code, 0);
        // parse throws when explain printed no JSON, so a failed setup does not reach the test
        // body. The checks here are EXPECT because a fatal assertion cannot return from a
        // constructor.
        const auto explained = runZr540({"explain", "--json", "radio.zr540"}, folder.path());
        EXPECT_EQ(explained.code, 0) << explained.err;
        registers = nlohmann::json::parse(explained.out).at("registers");
    }

    // The board's zr540_dump of radio.zr540, each value through `change` (empty: left out).
    void writeDump(const std::function<std::string(const std::string&, const std::string&)>& change =
                       [](const std::string&, const std::string& value) { return value; })
    {
        std::string text = "# board 7, after zr540_init()\n";
        for (const auto& reg : registers) {
            const std::string name = reg.at("name");
            const std::string value = change(name, reg.at("value"));
            if (!value.empty())
                text += fmt::format("ZR540 {} {} {}\n", std::string(reg.at("address")), name, value);
        }
        // explain lists no STATUS for a configuration, so it is added by hand. It must not enter
        // the counts of agreeing or differing registers.
        writeFile(folder / "board.txt", text + "ZR540 0x30 STATUS 0x0E\n");
    }

    ScratchFolder folder;
    nlohmann::json registers;
};

TEST_F(DumpCommandsTest, ABoardThatAgreesPassesAndWhatTheDumpLacksIsListed)
{
    writeDump([](const std::string& name, const std::string& value) { return name == "HDR1" ? "" : value; });
    const auto checked = runZr540({"check", "radio.zr540", "--dump", "board.txt"}, folder.path());
    EXPECT_EQ(checked.code, 0) << checked.err;
    EXPECT_TRUE(checked.out.empty());
    // 29 that agree and the missing HDR1 make up the 30 registers; STATUS is in neither number. A
    // missing register is told but is no difference, so the exit code stays 0.
    EXPECT_TRUE(checked.err.ends_with(
        "board.txt: HDR1: not in the dump, not compared; radio.zr540 writes 0x00\n"
        "board.txt: agrees with radio.zr540: no register differs, 29 agree, 1 is not in the dump\n"))
        << checked.err;
}

TEST_F(DumpCommandsTest, ABoardThatDiffersFailsNamingEachFieldAndItsSetting)
{
    writeDump([](const std::string& name, const std::string& value) {
        // The std::string is spelled out because a bare literal would give the lambda two return
        // types, which does not compile.
        if (name == "RF_CH")
            return std::string("0x30");
        if (name == "TX_PL_LEN")
            return std::string("0x10");
        return value;
    });
    const auto checked = runZr540({"check", "radio.zr540", "--dump", "board.txt"}, folder.path());
    EXPECT_EQ(checked.code, 1);
    EXPECT_NE(checked.err.find("board.txt: line 3: RF_CH.CH (Channel): CH = 48, 2448 MHz; the configuration says "),
              std::string::npos)
        << checked.err;
    EXPECT_NE(checked.err.find("board.txt: line 13: TX_PL_LEN.LEN (TxLength): LEN = 16, 16 bytes; the configuration "
                               "says "),
              std::string::npos)
        << checked.err;
    EXPECT_TRUE(checked.err.ends_with(
        "board.txt: differs from radio.zr540: 2 registers differ in 2 bit fields, 28 agree\n"))
        << checked.err;
}

TEST_F(DumpCommandsTest, AnImportedDumpIsAConfigurationTheBoardAgreesWith)
{
    writeDump();
    const auto imported = runZr540({"import", "--dump", "board.txt", "-o", "back.zr540"}, folder.path());
    ASSERT_EQ(imported.code, 0) << imported.err;
    // What no register tells is taken from the first preset, each said.
    EXPECT_NE(imported.err.find("board.txt: SPI clock: no register holds the SPI clock; spiClk keeps 1 of the first "
                                "preset\n"),
              std::string::npos)
        << imported.err;
    // The check compares registers, so the SPI clock taken from the preset cannot make it fail.
    const auto checked = runZr540({"check", "back.zr540", "--dump", "board.txt"}, folder.path());
    EXPECT_EQ(checked.code, 0) << checked.err;
}

TEST_F(DumpCommandsTest, ExplainDecodesADumpAlone)
{
    writeFile(folder / "board.txt", "01: 30\n30: 0E\n");
    const auto text = runZr540({"explain", "--dump", "board.txt"}, folder.path());
    EXPECT_EQ(text.code, 0) << text.err;
    // The text before STATUS is compared whole, so nothing may precede RF_CH. 0x30 is 0011 0000:
    // bit 7 is 0 and the low seven bits, 011 0000, are 48.
    EXPECT_EQ(text.out.substr(0, text.out.find("STATUS")),
              "RF_CH         0x01  0x30          0011 0000\n"
              "    7      reserved = 0\n"
              "    6:0    CH = 48                (Channel: 2448 MHz)\n");
    EXPECT_NE(text.out.find("STATUS        0x30  0x0E          0000 1110  (set at run time, not compared)\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("not in the dump: CONFIG, RF_SETUP, "), std::string::npos);

    const auto json = runZr540({"explain", "--dump", "board.txt", "--json"}, folder.path());
    ASSERT_EQ(json.code, 0) << json.err;
    const auto explained = nlohmann::json::parse(json.out);
    // Only dumped registers are listed, so RF_CH is at index 0 here, although CONFIG comes first
    // for a configuration. CH is field 1, after the reserved bit 7.
    const auto& channel = explained.at("registers").at(0);
    EXPECT_EQ(channel.at("name"), "RF_CH");
    EXPECT_EQ(channel.at("line"), 1);
    EXPECT_EQ(channel.at("fields").at(1),
              (nlohmann::json {{"name", "CH"}, {"bits", "6:0"}, {"value", 48}, {"source", "Channel"},
                               {"meaning", "2448 MHz"}}));
    EXPECT_EQ(explained.at("registers").at(1).at("compared"), false);
    // The 30 registers of a configuration less RF_CH; STATUS is not one of them.
    EXPECT_EQ(explained.at("notInDump").size(), 29u);
}

TEST_F(DumpCommandsTest, ARefusedDumpIsInvalidInputAndWritesNothing)
{
    writeFile(folder / "board.txt", "01: 30\nradio up\n");
    const std::string refusal = "board.txt: line 2: \"radio up\" is no dump line: a line is \"ZR540 0xADDRESS NAME "
                                "0xVALUE\" (zr540_dump), \"NAME[0xADDRESS] = 0xVALUE\" (the Registers tab), \"ADDRESS: VALUE\" or "
                                "\"ADDRESS VALUE\" in hex, or a hex table row \"ADDRESS: BYTE BYTE ...\"\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string> {"check", "radio.zr540", "--dump", "board.txt"},
          std::vector<std::string> {"explain", "--dump", "board.txt"},
          std::vector<std::string> {"import", "--dump", "board.txt", "-o", "back.zr540"}}) {
        const auto run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 1) << args.front();
        EXPECT_TRUE(run.err.ends_with(refusal)) << args.front() << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << args.front();
    }
    EXPECT_FALSE(fs::exists(folder / "back.zr540"));

    // A dump too short for a configuration is refused by the import only.
    writeFile(folder / "board.txt", "01: 30\n");
    const auto imported = runZr540({"import", "--dump", "board.txt", "-o", "back.zr540"}, folder.path());
    EXPECT_EQ(imported.code, 1);
    EXPECT_TRUE(imported.err.starts_with("board.txt: lacks CONFIG, RF_SETUP, ")) << imported.err;
    EXPECT_FALSE(fs::exists(folder / "back.zr540"));
}

TEST_F(DumpCommandsTest, ADumpOrAFileIsAskedForNotBoth)
{
    writeFile(folder / "board.txt", "01: 30\n");
    // No easy_reg.h exists in this folder. A header that cannot be opened ends in exit code 1, so
    // the 2 expected for the last row comes from the clash of options.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"explain"}, "explain: give a file or --dump DUMP"},
        {{"explain", "radio.zr540", "--dump", "board.txt"}, "explain: give a file or --dump DUMP, not both"},
        {{"import", "-o", "back.zr540"}, "import: give a file or --dump DUMP"},
        {{"check", "radio.zr540", "--dump", "board.txt", "--header", "easy_reg.h"}, "--header excludes --dump"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 2) << args.front();
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace zr::cli::test
