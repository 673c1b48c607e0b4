// The register dump reader: each accepted form of a dump line, and every refusal with its
// exact message.
#include "generator/dumpreader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

namespace zr::generator {
namespace {

// The registers a dump gives, by name, with their lines: "RF_CH=0x30@2".
std::vector<std::string> valuesOf(const RegisterDump& dump)
{
    std::vector<std::string> values;
    for (const DumpedRegister& r : dump.registers)
        values.push_back(fmt::format("{}=0x{:X}@{}", r.info->name, r.value, r.line));
    return values;
}

// Each case is a whole dump text with the registers and warnings it must give. Different spellings
// of the same value, such as "01: 30" and "RF_CH 0x30", have to end in the same result.
TEST(DumpReader, ReadsEveryAcceptedForm)
{
    struct Case {
        const char* what;
        std::string text;
        // The line is counted in the whole text, comments and blank lines included. A register
        // given twice with the same value appears once, with the line where it came first.
        std::vector<std::string> values;
        // Empty by default, so a case without this list also checks that the reader warns of
        // nothing.
        std::vector<std::string> warnings = {};
    };
    // In a hex table row each register takes one address but as many bytes as it is wide: the ten
    // bytes after "20:" fill 0x20 and 0x21 with five each. An address of no register uses up one
    // byte, so in "15: 00 11 AA BB" the last two bytes fall on 0x17 and 0x18 and are skipped with
    // a single warning.
    const Case cases[] = {
        {"zr540_dump's lines", "ZR540 0x20 TX_ADDR 0xE7E7E7E7C2\nZR540 0x01 RF_CH 0x30\nZR540 0x30 STATUS 0x00\n",
         {"RF_CH=0x30@2", "TX_ADDR=0xE7E7E7E7C2@1", "STATUS=0x0@3"}},
        {"the Registers tab's copy, its fields agreeing",
         "RF_CH[0x01] = 0x30  CH=0x30\n"
         "ENH_CTRL[0x05] = 0x03  EN_RXPL_LIMIT=0x0 EN_MANU_PID=0x0 EN_TX_NOACK=0x0 EN_DPL=0x1 EN_ENH=0x1\n"
         "TX_ADDR[0x20] = 0xCCCCCCCCCC  BYTE0=0xCC BYTE1=0xCC BYTE2=0xCC BYTE3=0xCC BYTE4=0xCC\n",
         {"RF_CH=0x30@1", "ENH_CTRL=0x3@2", "TX_ADDR=0xCCCCCCCCCC@3"}},
        {"a register's name and value, fields in decimal", "RF_CH 0x30  CH=48\n", {"RF_CH=0x30@1"}},
        {"address: value pairs, with and without 0x", "01: 30\n0x0B: 0x20\n0x21: c2c2c2c2c2\n",
         {"RF_CH=0x30@1", "TX_PL_LEN=0x20@2", "RX_ADDR_P0=0xC2C2C2C2C2@3"}},
        {"address value pairs, CRLF and lower case", "01 30\r\n0b 20\r\n", {"RF_CH=0x30@1", "TX_PL_LEN=0x20@2"}},
        {"a hex table from 00", "00: 0E 30 3F\n", {"CONFIG=0xE@1", "RF_CH=0x30@1", "RF_SETUP=0x3F@1"}},
        // An address register takes five bytes of the row, Addr[39:32] first.
        {"a hex table of address registers", "20: E7 E7 E7 E7 01 C2 C2 C2 C2 02\n",
         {"TX_ADDR=0xE7E7E7E701@1", "RX_ADDR_P0=0xC2C2C2C202@1"}},
        {"a hex table through addresses of no register", "15: 00 11 AA BB\n16: 11\n",
         {"WL_OFFSET=0x0@1", "WL_CTRL=0x11@1"},
         {"line 1: 0x17 to 0x18 are no registers of the ZR540; skipped"}},
        {"an address of no register in a pair", "17: 00\n01: 30\n", {"RF_CH=0x30@2"},
         {"line 1: 0x17 is no register of the ZR540; skipped"}},
        {"comments, blank lines and a register given twice alike", "# board A\n\n  01: 30  \nRF_CH 0x30\n",
         {"RF_CH=0x30@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dump = readRegisterDump(c.text, "dump.txt");
        // Stops the test before a refused dump is read as if it held registers.
        ASSERT_TRUE(dump) << dump.error().text();
        EXPECT_EQ(valuesOf(*dump), c.values);
        std::vector<std::string> warnings;
        // A warning's text starts at its line and lacks the file name, unlike the refusals in the
        // next test, which begin with "dump.txt: ".
        for (const DumpProblem& w : dump->warnings)
            warnings.push_back(w.text());
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The whole message is compared, so a change in wording, line number or order of the problems
// fails here. One wrong line refuses the whole dump, even if its other lines are good.
TEST(DumpReader, RefusesWhatIsNoDumpNamingEachLine)
{
    const std::string forms =
        "a line is \"ZR540 0xADDRESS NAME 0xVALUE\" (zr540_dump), \"NAME[0xADDRESS] = 0xVALUE\" (the Registers tab), "
        "\"ADDRESS: VALUE\" or \"ADDRESS VALUE\" in hex, or a hex table row \"ADDRESS: BYTE BYTE ...\"";
    // Some refusals lie close to accepted input. 1FF needs nine bits where RF_CH has eight. "20:
    // E7 E7 E7" is a table row that ends too early, while "20: E7" could be a short value or a
    // short row, so its message explains both. Address 17 alone is only skipped, which leaves no
    // register at all. The byte 0xFF follows seven good bytes, so its position counts from 0. The
    // oversized text is one long comment, so only its size can bring about that message.
    const std::pair<std::string, std::string> cases[] = {
        {"01: 30\nthe radio is up\n", "dump.txt: line 2: \"the radio is up\" is no dump line: " + forms},
        {"0x01 = 0x30\n", "dump.txt: line 1: \"0x01 = 0x30\" is no dump line: " + forms},
        {"ZR540 0x02 RF_CH 0x30\n", "dump.txt: line 1: RF_CH: RF_CH is at 0x01, not 0x02"},
        {"ZR540 0x01 RF_CH\n", "dump.txt: line 1: a zr540_dump() line has four words, \"ZR540 0xADDRESS NAME 0xVALUE\""},
        {"ZR540 0x40 RF_FOO 0x00\n", "dump.txt: line 1: RF_FOO is no register of the ZR540"},
        {"ZR540 0x01 RF_CH 30\n", "dump.txt: line 1: RF_CH: \"30\" is no value such as 0x30"},
        {"01: 1FF\n", "dump.txt: line 1: RF_CH: 1FF does not fit in the register's 1 byte"},
        {"20: E7E7E7E7E7E7\n", "dump.txt: line 1: TX_ADDR: E7E7E7E7E7E7 does not fit in the register's 5 bytes"},
        {"01: 30\nRF_CH 0x31\n", "dump.txt: line 2: RF_CH: 0x31 here, 0x30 on line 1"},
        {"20: E7 E7 E7\n", "dump.txt: line 1: TX_ADDR: the row ends inside TX_ADDR: 3 of its 5 bytes"},
        {"20: E7\n", "dump.txt: line 1: TX_ADDR: E7 has 2 hex digits: TX_ADDR takes 5 bytes, Addr[39:32] first, as 10 "
                     "digits or a table row of 5 bytes"},
        {"00: 0E 3\n", "dump.txt: line 1: \"3\" is no byte of two hex digits: a hex table row holds bytes"},
        {"RF_CH[0x01] = 0x30  CH=0x2F\n",
         "dump.txt: line 1: RF_CH: CH=0x2F disagrees with the value 0x30, whose CH is 48"},
        {"RF_CH[0x02] = 0x30\n", "dump.txt: line 1: RF_CH: RF_CH is at 0x01, not 0x02"},
        {"RF_CH[01] = 0x30\n", "dump.txt: line 1: RF_CH: \"RF_CH[01]\" is no register with its address such as RF_CH[0x01]"},
        {"RF_CH[0x01] 0x30\n", "dump.txt: line 1: RF_CH: RF_CH[0x01] is followed by no \"= 0xVALUE\""},
        {"RF_CH 0x30  CH=4x\n", "dump.txt: line 1: RF_CH: \"CH=4x\": 4x is no number"},
        {"RF_CH 0x30  PWR=1\n", "dump.txt: line 1: RF_CH: \"PWR=1\" is no bit field of RF_CH such as CH=1"},
        {"RF_CH 48\n", "dump.txt: line 1: RF_CH: RF_CH is followed by no value such as 0x30"},
        {"80: 00\n", "dump.txt: line 1: 80 is no register address: the addresses run from 0x00 to 0x7F"},
        {"01:\n", "dump.txt: line 1: the address 01 is followed by no value"},
        {"01: 3G\n", "dump.txt: line 1: RF_CH: \"3G\" is no hex value"},
        {"", "dump.txt: holds no register values: not a register dump of the ZR540"},
        {"# nothing but a comment\n17: 00\n", "dump.txt: holds no register values: not a register dump of the ZR540"},
        {"01: 30\n\xFF\n", "dump.txt: binary bytes at byte 7: not a register dump"},
        {std::string(kMaxDumpBytes + 1, '#'), "dump.txt: larger than 1024 KiB: not a register dump"},
        // Every problem of the text, not only the first.
        {"01: 1FF\nradio\n0B: 20\n0B: 21\n",
         "dump.txt: line 1: RF_CH: 1FF does not fit in the register's 1 byte\n"
         "dump.txt: line 2: \"radio\" is no dump line: " + forms + "\n"
         "dump.txt: line 4: TX_PL_LEN: 0x21 here, 0x20 on line 3"},
    };
    for (const auto& [text, message] : cases) {
        // Shortened because the oversized case would otherwise put more than a million characters
        // into a failure message.
        SCOPED_TRACE(text.substr(0, 40));
        const auto dump = readRegisterDump(text, "dump.txt");
        // error() may only be read when there is no value, so a dump that was accepted by mistake
        // has to end the test here.
        ASSERT_FALSE(dump);
        EXPECT_EQ(dump.error().text(), message);
    }
}

} // namespace
} // namespace zr::generator
