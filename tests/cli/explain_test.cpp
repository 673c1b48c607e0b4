// `zr540 explain` on preset 3 (K3M enhance transmitter): every register with its bit fields
// and the link figures, as text and as JSON, and the notes `explain` and `check` share.
#include "tests/cli/support/programs.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace zr::cli::test {
namespace {

// Runs zr540 explain on configurations made in a scratch folder and compares its report with known
// figures. The constructor makes tx.zr540, which the tests read as it is or copy with one setting
// changed through JSON. The text report is checked by excerpts, the JSON by index and value, and
// one test then looks up each JSON register in the text, so the two forms cannot drift apart. The
// later tests cover a setting without effect, which is only noted, and an invalid one, which ends
// the run with exit code 1.
class ExplainTest : public ::testing::Test {
protected:
    ExplainTest()
    {
        EXPECT_EQ(runZr540({"new", "--preset", "3", "-o", "tx.zr540"}, folder.path()).code, 0);
    }

    ScratchFolder folder;
};

TEST_F(ExplainTest, TextShowsEachRegisterItsFieldsAndTheLinkFigures)
{
    const ProgramRun run = runZr540({"explain", "tx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each excerpt spans whole consecutive lines, so it also fixes the columns and the order of
    // the fields. In RF_SETUP, 0x0C is 0000 1100, and its bits 5:2 are 0011, hence PWR = 3.
    for (const char* excerpt : {
             "CONFIG        0x00  0x01          0000 0001\n"
             "    7:4    reserved = 0\n"
             "    3:2    CHIP_MODE = 0          (ChipMode)\n"
             "    1      PRIM_RX = 0            (TrxMode)\n"
             "    0      PWR_UP = 1\n"
             "RF_CH         0x01  0x02          0000 0010\n",
             "RF_SETUP      0x02  0x0C          0000 1100\n"
             "    7:6    CODING = 0             (s2S8Mode)\n"
             "    5:2    PWR = 3                (TxPower)\n"
             "    1:0    DR = 0                 (DataRate)\n",
             "RX_TIMEOUT_L  0x0E  0x22          0010 0010\n"
             "    7:0    TIMEOUT_L = 34         (RxTimeoutUs)\n"
             "RX_TIMEOUT_H  0x0F  0x03          0000 0011\n",
             "TX_ADDR       0x20  0xCCCCCCCCCC  1100 1100 1100 1100 1100 1100 1100 1100 1100 1100\n"
             "    39:32  BYTE0 = 204            (Addr[39:32])\n",
             "link\n"
             "    packet on air: 346.0 us\n"
             "    acknowledgement on air: 346.0 us\n"
             "    one transfer, every retransmission used: 5342.0 us\n"
             "    payload rate: 244.3 kbit/s with acknowledgements, 739.9 kbit/s without\n",
         })
        EXPECT_NE(run.out.find(excerpt), std::string::npos) << excerpt << "\nin\n" << run.out;
    // Without notes the heading is left out too; the JSON gives an empty array instead.
    EXPECT_EQ(run.out.find("notes"), std::string::npos);
}

TEST_F(ExplainTest, NormalModeShowsNoAcknowledgement)
{
    EXPECT_EQ(runZr540({"new", "--preset", "K3M-TX-normal", "-o", "normal.zr540"}, folder.path()).code, 0);
    const ProgramRun run = runZr540({"explain", "normal.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("link\n    packet on air: "), std::string::npos) << run.out;
    // The search covers the whole report, so neither the acknowledgement's time nor a rate "with
    // acknowledgements" may appear.
    EXPECT_EQ(run.out.find("acknowledgement"), std::string::npos) << run.out;
    const ProgramRun json = runZr540({"explain", "--json", "normal.zr540"}, folder.path());
    EXPECT_TRUE(nlohmann::ordered_json::parse(json.out)["link"]["ackUs"].is_null()) << json.out;
}

TEST_F(ExplainTest, JsonHoldsTheSameRegistersFieldsAndFigures)
{
    const ProgramRun run = runZr540({"explain", "--json", "tx.zr540"}, folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::ordered_json::parse(run.out);
    // Fatal, because the indexes up to 29 below are undefined on a shorter const array.
    ASSERT_EQ(json["registers"].size(), 30u);
    // ordered_json compares objects with their keys in order, so this fixes the order of the keys
    // as well as their values.
    EXPECT_EQ(json["registers"][2], nlohmann::ordered_json::parse(R"({
        "name": "RF_SETUP", "address": "0x02", "value": "0x0C",
        "fields": [
            {"name": "CODING", "bits": "7:6", "value": 0, "source": "s2S8Mode"},
            {"name": "PWR", "bits": "5:2", "value": 3, "source": "TxPower"},
            {"name": "DR", "bits": "1:0", "value": 0, "source": "DataRate"}
        ]
    })"));
    // A field of a single bit gives its position alone, "2" and not "2:2".
    EXPECT_EQ(json["registers"][3]["fields"][4],
              nlohmann::ordered_json::parse(R"({"name": "CRC_SKIP_ADDR", "bits": "2", "value": 0,
                                                "source": "CrcSkipAddr"})"));
    EXPECT_EQ(json["registers"][29]["name"], "RX_ADDR_P5");
    EXPECT_EQ(json["link"]["packetUs"], 346.0);
    EXPECT_EQ(json["link"]["ackUs"], 346.0);
    EXPECT_EQ(json["link"]["worstTransferUs"], 5342.0);
    EXPECT_EQ(json["link"]["rateWithAckKbps"], 244.275); // 32 bytes each 346 + 100 + 256 + 346 us
    // 32 bytes are 256 bits, and 256 bits in 346 us are 739.884 kbit/s, rounded to three decimals.
    // The text report rounds the same rate to 739.9.
    EXPECT_EQ(json["link"]["rateWithoutAckKbps"], 739.884);
    EXPECT_EQ(json["notes"], nlohmann::ordered_json::array());

    // The text shows the same values, register by register.
    const std::string text = runZr540({"explain", "tx.zr540"}, folder.path()).out;
    for (const auto& reg : json["registers"]) {
        const std::string name = reg["name"].get<std::string>();
        // Names are padded to 14 columns: CONFIG gets 8 spaces. The subtraction is unsigned, so a
        // name longer than 14 characters would wrap it to a huge count and make std::string throw.
        const std::string start = name + std::string(14 - name.size(), ' ') + reg["address"].get<std::string>() +
                                  "  " + reg["value"].get<std::string>();
        EXPECT_NE(text.find(start), std::string::npos) << start;
    }
}

TEST_F(ExplainTest, AWhiteningSeedWithoutEffectIsANoteNotAProblem)
{
    // Only this one value changes: the ordered parse keeps the other keys in their places when the
    // file is written again.
    auto document = nlohmann::ordered_json::parse(readFile(folder / "tx.zr540"));
    document["config"]["whiteInit"] = "12";
    writeFile(folder / "seed.zr540", document.dump(2) + "\n");
    const std::string note = "whiteInit: note: no effect in chip mode K3M: the whitening seed is always 0x7F, "
                             "whatever the file holds (\"12\")";

    const ProgramRun check = runZr540({"check", "seed.zr540"}, folder.path());
    EXPECT_EQ(check.code, 0);
    // The whole of stderr is compared, so the note must come once and alone, and it leaves the
    // exit code at 0.
    EXPECT_EQ(check.err, "seed.zr540: " + note + "\n");
    EXPECT_EQ(runZr540({"check", "tx.zr540"}, folder.path()).err, "");
    // The stale-header check tells it too, and the header, with the forced seed, is not stale.
    ASSERT_EQ(runZr540({"header", "seed.zr540", "-o", "easy_reg.h"}, folder.path()).code, 0);
    const ProgramRun stale = runZr540({"check", "seed.zr540", "--header", "easy_reg.h"}, folder.path());
    EXPECT_EQ(stale.code, 0);
    EXPECT_EQ(stale.err, "seed.zr540: " + note + "\n");

    const ProgramRun text = runZr540({"explain", "seed.zr540"}, folder.path());
    EXPECT_EQ(text.code, 0);
    // Under this heading the report drops the "note:" that check puts after the field's name.
    EXPECT_NE(text.out.find("notes\n    whiteInit: no effect in chip mode K3M"), std::string::npos) << text.out;
    // 127 is the forced 0x7F, not the 12 the file asks for.
    EXPECT_NE(text.out.find("    7:0    SEED = 127"), std::string::npos) << "the register holds the forced seed";
    const auto json = nlohmann::ordered_json::parse(runZr540({"explain", "--json", "seed.zr540"}, folder.path()).out);
    ASSERT_EQ(json["notes"].size(), 1u);
    EXPECT_EQ(json["notes"][0]["field"], "whiteInit");
}

TEST_F(ExplainTest, AFileTheGeneratorRefusesIsReportedAsInvalid)
{
    auto document = nlohmann::ordered_json::parse(readFile(folder / "tx.zr540"));
    // 2600 is out of range either way: as a channel number it exceeds the 127 that the seven bits
    // of CH can hold, and as a frequency it lies 200 MHz above 2400.
    document["config"]["channel"] = 2600;
    writeFile(folder / "bad.zr540", document.dump(2) + "\n");
    const ProgramRun run = runZr540({"explain", "bad.zr540"}, folder.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    // Only the file and the field are fixed here; the wording of the reason is left open.
    EXPECT_NE(run.err.find("bad.zr540: channel"), std::string::npos) << run.err;
}

} // namespace
} // namespace zr::cli::test
