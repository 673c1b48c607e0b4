// `zr540 diff` on two presets: each differing field with its caption, both values as the
// form shows them, and the header registers that field changes; the same as JSON.
#include "programs.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace zr::cli::test {
namespace {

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
    EXPECT_EQ(run.out,
              "WorkMode (workMode): normal -> enhance\n"
              "    registers: ENH_CTRL\n"
              "ENDPL (enDPL): disable -> enable\n"
              "    registers: ENH_CTRL\n"
              "TxNoAck (enTxNoAck): enable -> disable\n"
              "    registers: ENH_CTRL\n"
              "TrxDelayTimeUs (tRxDelayTimeUs): 0 -> 281\n"
              "    registers: TRX_DELAY_L, TRX_DELAY_H\n"
              "rxMode: 2 -> 0\n"
              "    registers: TRX_MODE\n"
              "TrxMode (trxMode): TX -> RX\n"
              "    registers: CONFIG\n");
}

TEST_F(DiffTest, JsonCarriesTheSameDifferences)
{
    const ProgramRun run = runZr540({"diff", "--json", "tx.zr540", "rx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out), nlohmann::ordered_json::parse(R"({
        "a": "tx.zr540",
        "b": "rx.zr540",
        "differences": [
            {"field": "workMode", "caption": "WorkMode", "a": "normal", "b": "enhance", "registers": ["ENH_CTRL"]},
            {"field": "enDPL", "caption": "ENDPL", "a": "disable", "b": "enable", "registers": ["ENH_CTRL"]},
            {"field": "enTxNoAck", "caption": "TxNoAck", "a": "enable", "b": "disable", "registers": ["ENH_CTRL"]},
            {"field": "tRxDelayTimeUs", "caption": "TrxDelayTimeUs", "a": "0", "b": "281",
             "registers": ["TRX_DELAY_L", "TRX_DELAY_H"]},
            {"field": "rxMode", "caption": "rxMode", "a": "2", "b": "0", "registers": ["TRX_MODE"]},
            {"field": "trxMode", "caption": "TrxMode", "a": "TX", "b": "RX", "registers": ["CONFIG"]}
        ]
    })"));
}

// The names are the files' own bytes; the JSON shows what is not UTF-8 in them as U+FFFD.
TEST_F(DiffTest, JsonShowsANameThatIsNotUtf8WithReplacementCharacters)
{
    std::filesystem::copy_file(folder / "tx.zr540", folder / "tx\xFF.zr540");
    const ProgramRun run = runZr540({"diff", "--json", "tx\xFF.zr540", "rx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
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
    EXPECT_EQ(nlohmann::json::parse(json.out)["differences"], nlohmann::json::array());
}

} // namespace
} // namespace zr::cli::test
