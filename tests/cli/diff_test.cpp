// `zr540 diff` on two presets: each differing field with its caption, both values as the
// form shows them, and the header registers that field changes; the same as JSON.
#include "cli/configdiff.h"
#include "config/generationrequest.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"
#include "tests/cli/support/programs.h"
#include "tests/generator/support/documents.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zr::cli::test {
namespace {

// Gives each test two configurations made from presets, a normal transmitter and an enhanced
// receiver. They differ in six fields, a number several tests rely on, so a change to either
// preset shows up here.
class DiffTest : public ::testing::Test {
protected:
    DiffTest()
    {
        EXPECT_EQ(runZr540({"new", "--preset", "K3M-TX-normal", "-o", "tx.zr540"}, folder.path()).code, 0);
        EXPECT_EQ(runZr540({"new", "--preset", "K3M-RX-enhance", "-o", "rx.zr540"}, folder.path()).code, 0);
    }

    ScratchFolder folder;
};

TEST_F(DiffTest, TextNamesEachFieldBothValuesAndItsRegisters)
{
    const ProgramRun run = runZr540({"diff", "tx.zr540", "rx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole text is compared, so the order of the differences counts too. The first three
    // fields all change ENH_CTRL, and each names it again; the one delay value is spread over two
    // registers, so both are listed. rxMode has no caption and appears under its key alone.
    EXPECT_EQ(run.out,
              "WorkMode (workMode): normal -> enhance\n"
              "    registers: ENH_CTRL\n"
              "    fields: ENH_CTRL.EN_ENH\n"
              "ENDPL (enDPL): disable -> enable\n"
              "    registers: ENH_CTRL\n"
              "    fields: ENH_CTRL.EN_DPL\n"
              "TxNoAck (enTxNoAck): enable -> disable\n"
              "    registers: ENH_CTRL\n"
              "    fields: ENH_CTRL.EN_TX_NOACK\n"
              "TrxDelayTimeUs (tRxDelayTimeUs): 0 -> 281\n"
              "    registers: TRX_DELAY_L, TRX_DELAY_H\n"
              "    fields: TRX_DELAY_L.DELAY_L, TRX_DELAY_H.DELAY_H\n"
              "rxMode: 2 -> 0\n"
              "    registers: TRX_MODE\n"
              "    fields: TRX_MODE.RX_MODE\n"
              "TrxMode (trxMode): TX -> RX\n"
              "    registers: CONFIG\n"
              "    fields: CONFIG.PRIM_RX\n");
}

TEST_F(DiffTest, JsonCarriesTheSameDifferences)
{
    const ProgramRun run = runZr540({"diff", "--json", "tx.zr540", "rx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    // Both sides are parsed, so spacing and line breaks do not matter, but ordered_json also
    // compares the order of the keys. Values are strings, even numbers such as "281", and a field
    // without a caption carries its key as caption.
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out), nlohmann::ordered_json::parse(R"({
        "a": "tx.zr540",
        "b": "rx.zr540",
        "differences": [
            {"field": "workMode", "caption": "WorkMode", "a": "normal", "b": "enhance", "registers": ["ENH_CTRL"],
             "fields": ["ENH_CTRL.EN_ENH"]},
            {"field": "enDPL", "caption": "ENDPL", "a": "disable", "b": "enable", "registers": ["ENH_CTRL"],
             "fields": ["ENH_CTRL.EN_DPL"]},
            {"field": "enTxNoAck", "caption": "TxNoAck", "a": "enable", "b": "disable", "registers": ["ENH_CTRL"],
             "fields": ["ENH_CTRL.EN_TX_NOACK"]},
            {"field": "tRxDelayTimeUs", "caption": "TrxDelayTimeUs", "a": "0", "b": "281",
             "registers": ["TRX_DELAY_L", "TRX_DELAY_H"], "fields": ["TRX_DELAY_L.DELAY_L", "TRX_DELAY_H.DELAY_H"]},
            {"field": "rxMode", "caption": "rxMode", "a": "2", "b": "0", "registers": ["TRX_MODE"], "fields": ["TRX_MODE.RX_MODE"]},
            {"field": "trxMode", "caption": "TrxMode", "a": "TX", "b": "RX", "registers": ["CONFIG"], "fields": ["CONFIG.PRIM_RX"]}
        ]
    })"));
}

// The names are the files' own bytes; the JSON shows what is not UTF-8 in them as U+FFFD.
TEST_F(DiffTest, JsonShowsANameThatIsNotUtf8WithReplacementCharacters)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps names in UTF-16, so no file name reaches the program as bytes that are not UTF-8";
#endif
    // The byte 0xFF occurs nowhere in valid UTF-8. As the content is a plain copy, the differences
    // must be the same six as for tx.zr540.
    std::filesystem::copy_file(folder / "tx.zr540", folder / "tx\xFF.zr540");
    const ProgramRun run = runZr540({"diff", "--json", "tx\xFF.zr540", "rx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // With exceptions turned off, a parse error gives a discarded value, so the assertion below
    // can fail with the output as its message instead of the test ending in a throw.
    const auto json = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << run.out;
    EXPECT_EQ(json["a"], "tx\uFFFD.zr540");
    EXPECT_EQ(json["differences"].size(), 6u);
}

TEST_F(DiffTest, AFileAgainstItselfHasNoDifferences)
{
    const ProgramRun text = runZr540({"diff", "tx.zr540", "tx.zr540"}, folder.path());
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(text.out, "no differences\n");
    const ProgramRun json = runZr540({"diff", "--json", "tx.zr540", "tx.zr540"}, folder.path());
    // The key must be there with an empty list: a missing key would read as null, which does not
    // equal an empty array.
    EXPECT_EQ(nlohmann::json::parse(json.out)["differences"], nlohmann::json::array());
}

TEST_F(DiffTest, ExitCodeTellsWhetherTheConfigurationsDiffer)
{
    // Code 4 means "they differ" and is given only with --exit-code; without it a difference still
    // ends in 0. It is kept apart from 1, which says that a file could not be read, so a script
    // can tell the two cases from each other.
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"diff", "--exit-code", "tx.zr540", "rx.zr540"}, 4},
        {{"diff", "--exit-code", "--json", "tx.zr540", "rx.zr540"}, 4},
        {{"diff", "--exit-code", "tx.zr540", "tx.zr540"}, 0},
        {{"diff", "tx.zr540", "rx.zr540"}, 0},
        {{"diff", "--exit-code", "tx.zr540", "missing.zr540"}, 1},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runZr540(c.args, folder.path());
        EXPECT_EQ(run.code, c.code) << c.args.back() << " " << run.err;
    }
}

// A pipe deselected in B's editor while B's multi-pipe switch is off shows both ways round:
// each file's editor is compared as it is, not through the other's switch.
TEST_F(DiffTest, PipesAreComparedAsEachFileHoldsThemBothWaysRound)
{
    // This file changes only the switch and the next one only the pipe, both starting from the
    // same preset, so neither change hides in the other's file.
    auto multiPipe = nlohmann::ordered_json::parse(readFile(folder / "tx.zr540"));
    multiPipe["config"]["enMultiPipe"] = 1;
    writeFile(folder / "multi.zr540", multiPipe.dump(2) + "\n");
    auto deselected = nlohmann::ordered_json::parse(readFile(folder / "tx.zr540"));
    // The arrays count from 0 while the text counts pipes from 1, so index 2 is what the output
    // calls Pipe 3.
    deselected["addressEditor"]["selectedPipes"][2] = false;
    // A byte other than the preset's CC, so that the pipe's address register differs along with
    // its enable bit.
    deselected["addressEditor"]["pipeBytes"][2] = "5A";
    writeFile(folder / "deselected.zr540", deselected.dump(2) + "\n");

    const ProgramRun forward = runZr540({"diff", "multi.zr540", "deselected.zr540"}, folder.path());
    EXPECT_EQ(forward.code, 0) << forward.err;
    // Only the pipe's own block is looked for, because the two files differ in the multi-pipe
    // switch as well.
    EXPECT_NE(forward.out.find("Pipe 3 (rxAddr.pipe3): selected, CC -> not selected, 5A\n"
                               "    registers: EN_RXADDR, RX_ADDR_P3\n"
                               "    fields: EN_RXADDR.EN_P3, RX_ADDR_P3.BYTE4\n"),
              std::string::npos)
        << forward.out;
    // The same two files swapped: the values change sides, while the registers and bit fields must
    // stay the same.
    const ProgramRun backward = runZr540({"diff", "deselected.zr540", "multi.zr540"}, folder.path());
    EXPECT_EQ(backward.code, 0) << backward.err;
    // The pipe starts listening in the second file, through its selection and the switch both.
    EXPECT_NE(backward.out.find("Pipe 3 (rxAddr.pipe3): not selected, 5A -> selected, CC\n"
                                "    registers: EN_RXADDR, RX_ADDR_P3\n"
                                "    fields: EN_RXADDR.EN_P3, RX_ADDR_P3.BYTE4\n"),
              std::string::npos)
        << backward.out;
    EXPECT_EQ(forward.out.find("[["), std::string::npos) << "pipes shown as raw JSON";
}

// The bit fields whose decoded values differ between the two configurations' registers.
std::set<std::string> changedBitFields(const config::ConfigDocument& a, const config::ConfigDocument& b)
{
    // Takes the generator's path from document to request, settings and register values. It does
    // not use the comparison under test, so it can serve as the reference for it.
    const auto settingsA = generator::parseGenerationRequest(config::generationRequestOf(a));
    const auto settingsB = generator::parseGenerationRequest(config::generationRequestOf(b));
    EXPECT_TRUE(settingsA && settingsB);
    // A failed expectation does not stop the function, so it has to return before the settings are
    // dereferenced. The test has already failed by then.
    if (!settingsA || !settingsB)
        return {};
    const auto before = generator::registerValuesOf(*settingsA);
    const auto after = generator::registerValuesOf(*settingsB);
    std::set<std::string> changed;
    EXPECT_EQ(before.size(), after.size());
    // Registers and their bit fields are paired by position, which relies on both lists holding
    // the same ones in the same order. The double bound keeps the loop inside both if their
    // lengths differ.
    for (std::size_t r = 0; r < before.size() && r < after.size(); ++r) {
        for (std::size_t f = 0; f < before[r].fields.size(); ++f) {
            if (before[r].fields[f].value != after[r].fields[f].value)
                changed.insert(fmt::format("{}.{}", before[r].name, before[r].fields[f].name));
        }
    }
    return changed;
}

TEST(DiffRegistersTest, EveryChangedBitFieldIsNamedAndNoUnchangedOne)
{
    // A fixed seed, so a failing pair comes up again under the same number on the next run.
    std::mt19937 random(39);
    for (int pair = 0; pair < 200; ++pair) {
        // Every fourth pair a small change: one setting of a copy, as a hand edit makes.
        const config::ConfigDocument a = generator::test::randomDocument(random);
        config::ConfigDocument b = generator::test::randomDocument(random);
        // That makes 50 of the 200 pairs, and half of those also take the other document's pipe
        // addresses: pair 8 gets both the addresses and the switch, pair 4 only the switch. When
        // the switch happens to be equal as well, pair 4 compares two equal documents and nothing
        // may be named.
        if (pair % 4 == 0) {
            const config::ConfigDocument other = b;
            b = a;
            b.addressEditor = pair % 8 == 0 ? other.addressEditor : a.addressEditor;
            b.config.set(config::key::enMultiPipe, other.config.value(config::key::enMultiPipe));
        }
        // Calls the comparison directly instead of running the program, which keeps 200 pairs
        // cheap.
        const auto differences = compareDocuments(a, b);
        ASSERT_TRUE(differences) << differences.error().message;
        std::set<std::string> named;
        // The names are joined over all differences. One bit field may be named by several of
        // them, as a pipe's enable bit depends on its selection and on the switch; the set counts
        // it once.
        for (const FieldDifference& d : *differences) {
            named.insert(d.fields.begin(), d.fields.end());
            // Rebuilds the register list from the bit fields: the part before the dot, each
            // register once, in order of first appearance. TRX_DELAY_L.DELAY_L and
            // TRX_DELAY_H.DELAY_H give TRX_DELAY_L, TRX_DELAY_H.
            std::vector<std::string> registers;
            for (const std::string& field : d.fields) {
                const std::string reg = field.substr(0, field.find('.'));
                if (std::ranges::find(registers, reg) == registers.end())
                    registers.push_back(reg);
            }
            EXPECT_EQ(d.registers, registers) << "pair " << pair << ", " << d.key;
        }
        // Equal sets check both directions: a changed bit field that no difference names fails,
        // and so does a named one whose value stayed the same.
        EXPECT_EQ(named, changedBitFields(a, b)) << "pair " << pair << "\n" << differencesText(*differences);
    }
}

} // namespace
} // namespace zr::cli::test
