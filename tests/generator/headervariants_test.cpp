// Register headers as firmware developers leave them, each with the one outcome the import
// must give: the exact configuration (and its warnings), or the exact refusal. The compiler's
// view decides: conditional blocks, casts, the init table's entries and order, a header cut
// off, the user's own defines, and a hand edit the comment block has not followed.
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "config/hexbyte.h"
#include "generator/headercomparison.h"
#include "generator/headerimport.h"
#include "tests/generator/support/documents.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <regex>

namespace zr::generator::test {
namespace {

using config::ConfigDocument;
namespace key = config::key;

// Preset 2 (chip mode K3M, receiver, channel 2402 MHz) listening on pipes 1, 3 and 5 at
// C3 C3 C3 C3 C1 to C5, its whitening seed field 0x12 (which K3M does not use).
ConfigDocument baseDocument()
{
    ConfigDocument document = presetDocument(1);
    document.config.set(key::enMultiPipe, 1);
    // A seed that the registers cannot show: the header's value define holds K3M's fixed 0x7F, so
    // "12" can come back just through the comment block.
    document.config.set(key::whiteInit, "12");
    document.addressEditor.sharedBytes = {"C3", "C3", "C3", "C3"};
    document.addressEditor.pipeBytes = {"C1", "C2", "C3", "C4", "C5"};
    // Index 0 is pipe 1. The gaps at pipes 2 and 4 make this selection differ from the first
    // preset's, which has all five, so a fallback to that preset would be noticed.
    document.addressEditor.selectedPipes = {true, false, true, false, true};
    return document;
}

// What the import gives for a configuration: its settings, byte texts in two digits, the
// address lists rebuilt from the fields and the editor, no preset row marker or display texts.
ConfigDocument asImported(ConfigDocument document)
{
    // Goes through the byte value, so a text of one digit gains its leading zero: "5" becomes
    // "05".
    const auto twoDigits = [](const std::string& text) { return fmt::format("{:02X}", config::addressByteOf(text)); };
    for (const config::FieldDescriptor& field : config::fieldTable()) {
        if (field.kind == config::FieldKind::HexText)
            document.config.set(field.key, twoDigits(document.config.text(field.key)));
        // Not every field has a display entry, hence the test before the key is used. The import
        // sets none of them, and a leftover would make the documents unequal.
        if (field.displayKey)
            document.config.eraseNamed(field.displayKey->name());
    }
    document.config.eraseNamed(key::isDef.name());
    for (auto& byte : document.addressEditor.sharedBytes)
        byte = twoDigits(byte);
    for (auto& byte : document.addressEditor.pipeBytes)
        byte = twoDigits(byte);
    // The address lists are rebuilt last because they are made from the fields and editor bytes
    // normalised above; built earlier, they would hold the old spelling.
    document.config.set(key::txAddr, config::rebuiltTxAddr(document.config));
    document.config.set(key::rxAddr,
                        config::rebuiltRxAddr(document.config, config::pipeEntriesOf(document.addressEditor)));
    return document;
}

int lineOf(const std::string& text, const std::string& part)
{
    // The first occurrence counts, and lines start at 1. The text passed in decides the result:
    // after an edit that adds or removes lines, the numbers of the edited text and of the original
    // differ below the edit.
    const auto at = text.find(part);
    return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

std::string replaced(const std::string& text, const std::string& pattern, const std::string& with)
{
    // Replaces the first match and no other, so an edit meant for one define or table entry cannot
    // reach a later one. Tests that need every match call std::regex_replace themselves.
    return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

// Takes the text literally, which suits comment lines such as " *   Multi-pipe", whose asterisk
// would be an operator in a pattern. A text that is not found comes back unchanged, and expectAll
// then reports it.
std::string replacedText(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text with `before` and `after` put around the line that holds `part`.
std::string around(const std::string& text, const std::string& part, const std::string& before,
                   const std::string& after)
{
    // rfind gives npos when the part is on the first line, and npos + 1 wraps to 0, the start of
    // the text. The part has to occur in the text. It may run over a line end; the line of its
    // first character is the one wrapped. The inserted texts bring their own newlines.
    const std::size_t start = text.rfind('\n', text.find(part)) + 1;
    const std::size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + before + text.substr(start, end - start) + after + text.substr(end);
}

// The text without the line that holds `part`.
std::string without(const std::string& text, const std::string& part)
{
    // Removes the line together with its newline, so everything below moves up by one. Expected
    // line numbers taken from the original header need a -1 there.
    const std::size_t start = text.rfind('\n', text.find(part)) + 1;
    return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

std::string upTo(const std::string& text, const std::string& part)
{
    // The part itself is cut off too. With a part inside a line, the result ends in the middle of
    // that line, as a file does whose copy broke off.
    return text.substr(0, text.find(part));
}

// One edited header and its single expected outcome. A filled refusal means the import must fail
// with exactly that text, and then change and warnings are not looked at. Otherwise the import
// must succeed, an empty change meaning the configuration it was written from.
struct Variant {
    std::string what;
    std::string text;
    // The configuration it imports to, from the one it was written from; or, with a refusal,
    // nothing.
    std::function<void(ConfigDocument&)> change;
    // Compared as a whole, so an empty text demands that there are no warnings.
    std::string warnings; // as `zr540 import` prints them
    std::string refusal;  // the whole error text; empty when it imports
};

// Imports the text once and checks it against one of the two outcomes. Its ASSERTs end this
// function and not the caller, so the variants after a failed one are still checked.
void expectOutcome(const Variant& v, const ConfigDocument& written)
{
    SCOPED_TRACE(v.what);
    const auto imported = importHeader(v.text, "easy_reg.h");
    // A refusal is compared in full, so a second problem that turns up beside the expected one
    // fails the test as well.
    if (!v.refusal.empty()) {
        ASSERT_FALSE(imported) << "imported";
        EXPECT_EQ(imported.error().text(), v.refusal);
        return;
    }
    ASSERT_TRUE(imported) << imported.error().text();
    ConfigDocument expected = written;
    // An empty std::function throws when it is called, so variants that change nothing have to be
    // skipped here.
    if (v.change)
        v.change(expected);
    // The change is applied before asImported, so the address lists and byte texts are derived
    // from the changed settings and not from the written ones.
    EXPECT_EQ(imported->document, asImported(expected));
    EXPECT_EQ(config::problemLines("easy_reg.h", imported->warnings), v.warnings);
}

} // namespace

// Gives each test a fresh header and the configuration behind it. The members are initialised in
// the order they are declared: header is made from written and has to stay below it.
class HeaderVariantsTest : public ::testing::Test {
protected:
    const ConfigDocument written = baseDocument();
    const std::string header = headerOf(written);
    // The blank at the end belongs to the search text: it keeps the search from stopping at a
    // longer name that begins the same way.
    const std::string rfCh = "#define ZR540_VAL_RF_CH ";

    void expectAll(const std::vector<Variant>& variants)
    {
        for (const Variant& v : variants) {
            // An edit whose search text no longer occurs leaves the header unchanged, and a
            // variant expecting no change would then pass untested. This ASSERT ends the loop, so
            // the variants after it are not run.
            ASSERT_NE(v.text, header) << v.what;
            expectOutcome(v, written);
        }
    }
};

TEST_F(HeaderVariantsTest, TheToolsOwnHeaderImportsExactlyWithoutAWord)
{
    // Calls expectOutcome directly, because expectAll rejects a text that equals the header.
    expectOutcome({"as written", header, {}, "", ""}, written);
}

TEST_F(HeaderVariantsTest, ConditionalBlocksCountAsThePreprocessorCountsThem)
{
    // Opens the C++ block just after the include; its closing half is appended where the variant
    // is listed. Whether __cplusplus is defined cannot be decided, but no register depends on it,
    // so the import has to accept it.
    const std::string guarded = around(header, "#include <stdint.h>", "", "#ifdef __cplusplus\nextern \"C\" {\n#endif\n");
    // The inner lambda copies mhz, since the parameter is gone by the time the variant's change is
    // called.
    const auto channel = [](int mhz) { return [mhz](ConfigDocument& d) { d.config.set(key::channel, mhz); }; };
    // Takes both line numbers from the edited text, because the directive put in front of the
    // define has moved it down. The directive is quoted in the message as it stands in the header.
    const auto undecided = [&](const std::string& text, const std::string& directive) {
        return fmt::format("easy_reg.h: line {}: RF_CH: defined under \"{}\" on line {}, which the import cannot "
                           "evaluate",
                           lineOf(text, rfCh), directive, lineOf(text, directive));
    };
    const std::string unknownCondition = around(header, rfCh, "#if BOARD_REV > 2\n", "#endif\n");
    // The header does not define __GNUC__ either, yet it may not be taken as undefined like
    // USE_OLD_CHANNEL below: a compiler sets it, so the import has to refuse instead of choosing a
    // branch.
    const std::string compilerName = around(header, rfCh, "#ifdef __GNUC__\n", "#endif\n");
    // BOARD_REV is defined just above, so the #ifndef branch with 0x30 is dead. The #elif holds,
    // as OLD_BOARD is not defined, and #if 1 keeps the tool's own define. The #else with 0x31 is
    // then skipped, which leaves 0x02 as the one live value.
    const std::string compound =
        around(header, rfCh,
               "#define BOARD_REV 2\n#ifndef BOARD_REV\n#define ZR540_VAL_RF_CH 0x30u\n"
               "#elif defined(BOARD_REV) && !defined(OLD_BOARD)\n#  if 1\n",
               "#  endif\n#else\n#define ZR540_VAL_RF_CH 0x31u\n#endif\n");
    const std::string comment = " *   Channel             2402 MHz";
    // Line numbers found in the original header are corrected by what the edit put above them.
    // After "#undef" and the second define, the live value stands two lines below the first one,
    // and 0x05 means 2405 MHz. In the "#else" variant the two inserted lines push the define down
    // by two and the #else takes the line after the #if.
    expectAll({
        {"a dead define beside the live one", around(header, rfCh, "#if 0\n#define ZR540_VAL_RF_CH 0x30u\n#endif\n", ""),
         {}, "", ""},
        {"the live define after a dead one of another value",
         around(header, rfCh, "", "#if 0\n#define ZR540_VAL_RF_CH 0x30u\n#else\n#endif\n"), {}, "", ""},
        {"the only define in a dead block", around(header, rfCh, "#if 0\n", "#endif\n"), {}, "",
         "easy_reg.h: RF_CH: ZR540_VAL_RF_CH is missing"},
        {"#ifdef of a name the header never defines, the value in its #else",
         around(header, rfCh, "#ifdef USE_OLD_CHANNEL\n#define ZR540_VAL_RF_CH 0x30u\n#else\n", "#endif\n"), {}, "", ""},
        {"#ifndef, #elif, defined(), !defined, #if 1 and nesting", compound, {}, "", ""},
        {"#ifdef of a name defined later counts as undefined",
         around(around(header, rfCh, "#ifdef LATER\n#undef ZR540_VAL_RF_CH\n#define ZR540_VAL_RF_CH 0x20u\n#endif\n", ""),
                "#endif /* EASY_REG_H */", "#define LATER 1\n", ""),
         {}, "", ""},
        {"undefined and defined again", around(header, rfCh, "", "#undef ZR540_VAL_RF_CH\n#define ZR540_VAL_RF_CH 0x05u\n"),
         channel(2405),
         fmt::format("easy_reg.h: line {}: RF_CH: the comment block is out of date: it says Channel \"2402 MHz\", but "
                     "ZR540_VAL_RF_CH (line {}) gives \"2405 MHz\"; the registers are taken",
                     lineOf(header, comment), lineOf(header, rfCh) + 2),
         ""},
        {"a C++ guard around no register", guarded + "#ifdef __cplusplus\n}\n#endif\n", {}, "", ""},
        {"a condition the import cannot evaluate", unknownCondition, {}, "", undecided(unknownCondition, "#if BOARD_REV > 2")},
        {"a name only the compiler knows", compilerName, {}, "", undecided(compilerName, "#ifdef __GNUC__")},
        {"a register's #else of an undecided #if",
         around(header, rfCh, "#if BOARD_REV > 2\n#else\n", "#endif\n"), {}, "",
         fmt::format("easy_reg.h: line {}: RF_CH: defined under \"#else of #if BOARD_REV > 2\" on line {}, which the "
                     "import cannot evaluate",
                     lineOf(header, rfCh) + 2, lineOf(header, rfCh) + 1)},
        {"an #endif of no #if", around(header, "#endif /* EASY_REG_H */", "#endif\n", ""), {}, "",
         // The #endif put in closes the include guard, so the guard's own is the one left over.
         fmt::format("easy_reg.h: line {}: #endif: no #if opens it", lineOf(header, "#endif /* EASY_REG_H */") + 1)},
    });
}

TEST_F(HeaderVariantsTest, AHeaderCutOffIsRefusedNamingWhatIsMissing)
{
    const int guard = lineOf(header, "#ifndef EASY_REG_H");
    // Part of each refusal in this test: the include guard's #endif is the last directive, so
    // every cut made here loses it.
    const std::string noEndif = fmt::format("easy_reg.h: line {}: #ifndef EASY_REG_H: no #endif closes it: the header "
                                            "is cut off",
                                            guard);
    // Faults inside the table are reported at the line of its declaration, not at the point where
    // the text ends.
    const int table = lineOf(header, "zr540_init_table[");
    // ENH_CTRL is the fifth entry. Cut before it or in its middle, the message says "after entry
    // 4" both times, since an entry without its closing brace does not count. Several problems
    // come joined by newlines: first the table or array that breaks off, then the open guard, then
    // the names that are missing altogether.
    expectAll({
        {"cut after the address arrays", upTo(header, "\n/* Initialisation"), {}, "",
         noEndif + "\neasy_reg.h: INIT_COUNT: ZR540_INIT_COUNT is missing\neasy_reg.h: zr540_init_table: "
                   "zr540_init_table is missing"},
        {"cut inside the init table", upTo(header, "    {ZR540_REG_ENH_CTRL"), {}, "",
         fmt::format("easy_reg.h: line {}: zr540_init_table: the text ends after entry 4 of zr540_init_table: the "
                     "header is cut off\n",
                     table)
             + noEndif},
        {"cut inside an entry", upTo(header, "ZR540_VAL_ENH_CTRL},"), {}, "",
         fmt::format("easy_reg.h: line {}: zr540_init_table: the text ends after entry 4 of zr540_init_table: the "
                     "header is cut off\n",
                     table)
             + noEndif},
        {"cut before the guard's #endif", upTo(header, "#endif /* EASY_REG_H */"), {}, "", noEndif},
        {"cut inside the receive addresses", upTo(header, "    {0xC3, 0xC3, 0xC3, 0xC3, 0xC2}"), {}, "",
         fmt::format("easy_reg.h: line {}: RX_ADDR: the text ends inside zr540_rx_addr: the header is cut off\n",
                     lineOf(header, "zr540_rx_addr["))
             + noEndif
             + "\neasy_reg.h: INIT_COUNT: ZR540_INIT_COUNT is missing\neasy_reg.h: zr540_init_table: "
               "zr540_init_table is missing"},
    });
}

TEST_F(HeaderVariantsTest, IntegerCastsAroundAConstantAreItsValue)
{
    // Uses std::regex_replace directly, since the helper above would wrap just the first register
    // value.
    std::string everyValueCast = header;
    everyValueCast = std::regex_replace(everyValueCast, std::regex(R"((#define ZR540_VAL_\w+ +)(0x[0-9A-F]{2}u))"),
                                        "$1((uint8_t)$2)");
    // Marks off the part from the transmit address to the init table, so that the casts land in
    // the address arrays and the register defines stay as they are.
    const std::size_t arrays = header.find("static const uint8_t zr540_tx_addr");
    const std::size_t arraysEnd = header.find("/* Initialisation");
    const std::string addressesCast =
        header.substr(0, arrays)
        + std::regex_replace(header.substr(arrays, arraysEnd - arrays), std::regex(R"(\b(0x[0-9A-F]{2})\b)"),
                             "(uint8_t)$1")
        + header.substr(arraysEnd);
    // 0x102 is 258, which a cast to uint8_t would cut down to 0x02, the very value the header had
    // before. The import must not accept this as a match: it refuses a cast that would change its
    // constant.
    const std::string tooWide = replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$01(uint8_t)0x102");
    // The accepted spellings differ in base, suffix, type name and parentheses but keep the value,
    // so nothing is warned about. BOARD_CHANNEL is resolved through its own define, and without
    // the ZR540_ prefix it draws no warning about foreign names. A cast to float is refused even
    // though 2 would fit.
    expectAll({
        {"(uint8_t) around every register value", everyValueCast, {}, "", ""},
        {"casts of other spellings",
         replaced(replaced(replaced(replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$01((uint8_t)2U)"),
                                    R"(ZR540_VAL_RF_SETUP( +)0x0Cu)", "ZR540_VAL_RF_SETUP$01(unsigned char)0x0C"),
                           R"(ZR540_CFG_TX_LEN( +)32u)", "ZR540_CFG_TX_LEN$01(int)32"),
                  R"(ZR540_CFG_SPI_CLOCK_HZ( +)1000000UL)", "ZR540_CFG_SPI_CLOCK_HZ$01((unsigned long int)1000000UL)"),
         {}, "", ""},
        {"casts in the address arrays", addressesCast, {}, "", ""},
        {"a value through a define of the header's own",
         around(replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$01(BOARD_CHANNEL)"), rfCh,
                "#define BOARD_CHANNEL 2\n", ""),
         {}, "", ""},
        {"a cast that would change the value", tooWide, {}, "",
         fmt::format("easy_reg.h: line {}: RF_CH: 0x102 does not fit in uint8_t", lineOf(tooWide, rfCh))},
        {"a cast to no integer type", replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$01(float)2"), {},
         "", fmt::format("easy_reg.h: line {}: RF_CH: \"(float)2\" is not a number", lineOf(header, rfCh))},
    });
}

TEST_F(HeaderVariantsTest, TheInitTableIsWhatTheConfigurationWritesInItsOrder)
{
    // The last of the 23 entries; RF_CH below is the first. Both texts keep their indent and
    // newline, so they can be inserted as whole lines.
    const std::string configEntry = "    {ZR540_REG_CONFIG, ZR540_VAL_CONFIG},\n";
    const std::string first = "    {ZR540_REG_RF_CH, ZR540_VAL_RF_CH},\n";
    // Takes the entry out before putting it in again at the top, so the table keeps 23 entries and
    // differs in order alone.
    const std::string configFirst = around(without(header, configEntry), first, configEntry, "");
    const std::string swapped = replaced(header, R"(\{ZR540_REG_RF_CH, ZR540_VAL_RF_CH\})", "{ZR540_REG_RF_CH, ZR540_VAL_HDR0}");
    const std::string hdr1 = "    {ZR540_REG_HDR1, ZR540_VAL_HDR1},\n";
    // Puts the copy in front of CONFIG, where it becomes entry 23 and pushes CONFIG to 24.
    // Searching for the RF_CH entry would find the first one, so the expected line is taken as the
    // one above CONFIG.
    const std::string twice = around(header, configEntry, first, "");
    // An entry counts by the address and value it stands for, not by its spelling: {0x01, 0x02}
    // passes for RF_CH because its value is 0x02, while {0x01, 0x05} is refused. An entry inside
    // "#if 0" is reported in the same words as one that was deleted.
    expectAll({
        {"CONFIG written first", configFirst, {}, "",
         fmt::format("easy_reg.h: line {}: CONFIG: {{ZR540_REG_CONFIG, ZR540_VAL_CONFIG}} is entry 1 of "
                     "zr540_init_table, where the configuration writes it as entry 23 of 23",
                     lineOf(configFirst, configEntry))},
        {"a register paired with another's value", swapped, {}, "",
         fmt::format("easy_reg.h: line {}: RF_CH: entry 1 of zr540_init_table is {{ZR540_REG_RF_CH, ZR540_VAL_HDR0}}, "
                     "where the configuration writes {{ZR540_REG_RF_CH, ZR540_VAL_RF_CH}}",
                     lineOf(header, first))},
        {"an entry left out", without(header, hdr1), {}, "",
         "easy_reg.h: HDR1: zr540_init_table lacks {ZR540_REG_HDR1, ZR540_VAL_HDR1}, entry 20 of the 23 that the "
         "configuration writes"},
        {"an entry in a dead block", around(header, hdr1, "#if 0\n", "#endif\n"), {}, "",
         "easy_reg.h: HDR1: zr540_init_table lacks {ZR540_REG_HDR1, ZR540_VAL_HDR1}, entry 20 of the 23 that the "
         "configuration writes"},
        {"a register written twice", twice, {}, "",
         fmt::format("easy_reg.h: line {}: RF_CH: entry 23 of zr540_init_table, {{ZR540_REG_RF_CH, ZR540_VAL_RF_CH}}, "
                     "writes RF_CH a second time, which the configuration does not",
                     lineOf(twice, configEntry) - 1)},
        {"entries written as numbers and casts",
         replaced(replaced(header, R"(\{ZR540_REG_RF_CH, ZR540_VAL_RF_CH\})", "{0x01, 0x02}"),
                  R"(\{ZR540_REG_CONFIG, ZR540_VAL_CONFIG\})", "{(uint8_t)ZR540_REG_CONFIG, ((uint8_t)ZR540_VAL_CONFIG)}"),
         {}, "", ""},
        {"an entry of a number that is not its register's value",
         replaced(header, R"(\{ZR540_REG_RF_CH, ZR540_VAL_RF_CH\})", "{0x01, 0x05}"), {}, "",
         fmt::format("easy_reg.h: line {}: RF_CH: entry 1 of zr540_init_table is {{0x01, 0x05}}, where the configuration "
                     "writes {{ZR540_REG_RF_CH, ZR540_VAL_RF_CH}}",
                     lineOf(header, first))},
    });
}

TEST_F(HeaderVariantsTest, TheHeadersOwnDefinesAreLeftAloneAndTheToolsFamiliesAreTheTools)
{
    // RETRIES is defined before NAME, yet the expected warnings start with NAME: they come sorted
    // by name and not by line.
    const std::string own = around(header, rfCh, "", "#define ZR540_APP_RETRIES 3u\n#define ZR540_APP_NAME \"radio\"\n");
    // The same kind of define, but under ZR540_VAL_, where it could be mistaken for a register
    // value, so it is refused and not just warned about.
    const std::string family = around(header, rfCh, "", "#define ZR540_VAL_APP_RETRIES 3u\n");
    expectAll({
        {"defines of the user's own with the tool's prefix", own, {},
         fmt::format("easy_reg.h: line {0}: APP_NAME: ZR540_APP_NAME is the header's own define, not the tool's: the "
                     "configuration does not keep it, and a header written from it will not have it\n"
                     "easy_reg.h: line {1}: APP_RETRIES: ZR540_APP_RETRIES is the header's own define, not the tool's: "
                     "the configuration does not keep it, and a header written from it will not have it",
                     lineOf(own, "ZR540_APP_NAME"), lineOf(own, "ZR540_APP_RETRIES")),
         ""},
        {"a define of the tool's family that the tool does not write", family, {}, "",
         fmt::format("easy_reg.h: line {}: APP_RETRIES: the tool writes no ZR540_VAL_APP_RETRIES: names of the "
                     "ZR540_VAL_, ZR540_CFG_, ZR540_REG_, ZR540_STATUS_ and ZR540_CMD_ families are the tool's; give a "
                     "define of your own another name",
                     lineOf(family, "ZR540_VAL_APP_RETRIES"))},
    });

    // The stale check follows the same rule.
    const auto ownDifferences = registerDifferences(header, own, "easy_reg.h");
    ASSERT_TRUE(ownDifferences) << ownDifferences.error().text();
    // A define of the user's own is no sign of a stale header, so it gives no difference.
    EXPECT_TRUE(ownDifferences->empty());
    const auto familyDifferences = registerDifferences(header, family, "easy_reg.h");
    ASSERT_TRUE(familyDifferences) << familyDifferences.error().text();
    ASSERT_EQ(familyDifferences->size(), 1u);
    EXPECT_EQ((*familyDifferences)[0].name, "APP_RETRIES");
    // An empty expected text means that the reference header has no such define. The found value
    // is printed as two hex digits, so 3u reads "0x03".
    EXPECT_EQ((*familyDifferences)[0].expected, "");
    EXPECT_EQ((*familyDifferences)[0].found, "0x03");
}

TEST_F(HeaderVariantsTest, AHandEditTakesTheRegistersAndSaysTheCommentBlockIsOutOfDate)
{
    // The register edits and the multi-pipe edit below replace text within a line, so line numbers
    // of the original header hold for those edited texts too.
    const int pipesLine = lineOf(header, "#define ZR540_VAL_EN_RXADDR");
    const std::string multiPipe = " *   Multi-pipe          enable";
    // The comment block has two lines on this register, but one warning is expected: the edit
    // changes the output power and leaves the other line true.
    const std::string txPower = replaced(header, R"(ZR540_VAL_RF_SETUP( +)0x0Cu)", "ZR540_VAL_RF_SETUP$010x14u");
    // In each of these the registers win and the import succeeds. 0x30 is 48, hence 2448 MHz. The
    // multi-pipe variant edits the comment and not a register, so its configuration stays as
    // written. Without the seed line the own seed "12" is lost and "7F" takes its place; the
    // register's line is one less because a line above it is gone.
    expectAll({
        {"one register value edited", replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$010x30u"),
         [](ConfigDocument& d) { d.config.set(key::channel, 2448); },
         fmt::format("easy_reg.h: line {}: RF_CH: the comment block is out of date: it says Channel \"2402 MHz\", but "
                     "ZR540_VAL_RF_CH (line {}) gives \"2448 MHz\"; the registers are taken",
                     lineOf(header, " *   Channel"), lineOf(header, rfCh)),
         ""},
        {"a register two lines of the comment block describe", txPower,
         [](ConfigDocument& d) { d.config.set(key::txPower, 5); },
         fmt::format("easy_reg.h: line {}: RF_SETUP: the comment block is out of date: it says Output power \"3 dBm\", "
                     "but ZR540_VAL_RF_SETUP (line {}) gives \"5 dBm\"; the registers are taken",
                     lineOf(header, " *   Output power"), lineOf(header, "#define ZR540_VAL_RF_SETUP")),
         ""},
        {"the comment block's multi-pipe line against the pipes that listen",
         replacedText(header, multiPipe, " *   Multi-pipe          disable"), {},
         fmt::format("easy_reg.h: line {}: EN_RXADDR: the comment block is out of date: it says Multi-pipe \"disable\", "
                     "but ZR540_VAL_EN_RXADDR (line {}) gives \"enable\"; the registers are taken",
                     lineOf(header, multiPipe), pipesLine),
         ""},
        {"a header of an earlier version, without the seed field",
         without(header, " *   Seed setting"), [](ConfigDocument& d) { d.config.set(key::whiteInit, "7F"); },
         fmt::format("easy_reg.h: line {}: WHITE_INIT: chip mode K3M always whitens with the seed 0x7F, so the header "
                     "does not tell the configuration's own seed; whiteInit keeps \"7F\" of the first preset",
                     lineOf(header, "#define ZR540_VAL_WHITE_INIT") - 1),
         ""},
    });
}

// The entries that differ, as `zr540 check --header` reads them.
TEST_F(HeaderVariantsTest, TheInitTableComparisonNamesTheEntryThatMovedOrChanged)
{
    const std::string configEntry = "    {ZR540_REG_CONFIG, ZR540_VAL_CONFIG},\n";
    const std::string first = "    {ZR540_REG_RF_CH, ZR540_VAL_RF_CH},\n";
    const std::string configFirst = around(without(header, configEntry), first, configEntry, "");
    const auto moved = initTableDifferences(header, configFirst, "easy_reg.h");
    ASSERT_TRUE(moved) << moved.error().text();
    // A comparison by position would report all 23 entries, since each one changed its place
    // number. The expected result is the one entry that really moved.
    ASSERT_EQ(moved->size(), 1u) << "the 22 entries after it only moved along";
    const InitEntryDifference& m = moved->front();
    EXPECT_EQ(m.change, InitEntryChange::Moved);
    EXPECT_EQ(m.name, "CONFIG");
    // Entry numbers count from 1, and expected refers to the first header passed in, found to the
    // second.
    EXPECT_EQ(m.expectedEntry, 23);
    EXPECT_EQ(m.foundEntry, 1);
    EXPECT_EQ(m.line, lineOf(configFirst, configEntry));
    // The second argument takes the place of "the configuration" in the import's wording, so the
    // reason names the file that was compared.
    EXPECT_EQ(initEntryReason(m, "radio.zr540"),
              "{ZR540_REG_CONFIG, ZR540_VAL_CONFIG} is entry 1 of zr540_init_table, where radio.zr540 writes it as "
              "entry 23 of 23");

    // The inner call changes the HDR0 entry and the outer one the HDR1 entry. Neither pattern
    // matches the other's result, so the order of the calls does not matter.
    const std::string swapped =
        replaced(replaced(header, R"(\{ZR540_REG_HDR0, ZR540_VAL_HDR0\})", "{ZR540_REG_HDR0, ZR540_VAL_HDR1}"),
                 R"(\{ZR540_REG_HDR1, ZR540_VAL_HDR1\})", "{ZR540_REG_HDR1, ZR540_VAL_HDR0}");
    const auto changed = initTableDifferences(header, swapped, "easy_reg.h");
    ASSERT_TRUE(changed) << changed.error().text();
    ASSERT_EQ(changed->size(), 2u);
    // The registers stand in their usual order and carry each other's value, so both entries count
    // as changed values and not as moves.
    EXPECT_EQ((*changed)[0].change, InitEntryChange::Value);
    EXPECT_EQ((*changed)[0].name, "HDR0");
    EXPECT_EQ((*changed)[0].found, "{ZR540_REG_HDR0, ZR540_VAL_HDR1}");
    EXPECT_EQ((*changed)[0].expected, "{ZR540_REG_HDR0, ZR540_VAL_HDR0}");
    EXPECT_EQ((*changed)[1].name, "HDR1");
    // Both hold 0x00 here: the registers' values alone would not tell the swap.
    const auto registers = registerDifferences(header, swapped, "easy_reg.h");
    ASSERT_TRUE(registers);
    EXPECT_TRUE(registers->empty());

    // A stale value is the registers' part, not the table's; a dead copy is neither.
    const std::string stale = replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$010x30u");
    const auto staleTable = initTableDifferences(header, stale, "easy_reg.h");
    ASSERT_TRUE(staleTable);
    // The entries refer to the value by its define's name, so a new number behind ZR540_VAL_RF_CH
    // leaves the table's text and order the same.
    EXPECT_TRUE(staleTable->empty());
    const auto dead = registerDifferences(header, around(header, rfCh, "#if 0\n#define ZR540_VAL_RF_CH 0x30u\n#endif\n", ""),
                                          "easy_reg.h");
    ASSERT_TRUE(dead) << dead.error().text();
    EXPECT_TRUE(dead->empty());

    // Takes away the declaration and the closing brace of the table. The brace is found through
    // the #endif that follows it, since "};" alone would match the end of an earlier array.
    const auto noTable = initTableDifferences(header, without(without(header, "zr540_init_table["), "};\n\n#endif"),
                                              "easy_reg.h");
    // A header without a table gives an error, not a list of 23 missing entries, so a caller has
    // to test the result before reading it.
    EXPECT_FALSE(noTable);
}

// Every header the tool writes reads back to the configuration it came from, the address
// editor's selection and the whitening seed field included, with nothing to warn about.
TEST(HeaderRoundTripTest, PresetsAndRandomConfigurationsComeBackExactlyWithoutAWarning)
{
    std::vector<std::pair<std::string, ConfigDocument>> documents;
    for (int preset = 0; preset < 6; ++preset)
        documents.emplace_back(fmt::format("preset {}", preset + 1), presetDocument(preset));
    // A fixed seed, so the engine's sequence is the same in each run and the counts checked at the
    // end do not vary by chance.
    std::mt19937 random(3902);
    for (int i = 0; i < 200; ++i)
        documents.emplace_back(fmt::format("random configuration {}", i), randomDocument(random));
    // Count how many documents hold something that the registers do not show, so the test can tell
    // whether it exercised the comment block at all.
    int unusedSeeds = 0;
    int selectionsWhileOff = 0;
    for (const auto& [what, document] : documents) {
        SCOPED_TRACE(what);
        const auto imported = importHeader(headerOf(document), "easy_reg.h");
        ASSERT_TRUE(imported) << imported.error().text();
        EXPECT_EQ(config::problemLines("easy_reg.h", imported->warnings), "");
        // Compared with the normalised original: the import returns two-digit bytes and rebuilt
        // address lists, which a random document need not have.
        EXPECT_EQ(imported->document, asImported(document));
        const bool off = document.config.number(key::enMultiPipe) == 0;
        // The comparison gives a bool that adds 0 or 1. Seeds of "7F" are left out, because an
        // import that wrongly took the fixed K3M seed would still get them right.
        unusedSeeds += document.config.number(key::chipMode) == 0 && document.config.text(key::whiteInit) != "7F";
        // A selection of all five pipes is left out for the same reason: it equals the fallback
        // from the first preset.
        selectionsWhileOff += off && !std::ranges::all_of(document.addressEditor.selectedPipes, std::identity {});
    }
    // The cases the registers alone cannot tell are among them.
    EXPECT_GT(unusedSeeds, 10);
    // Fails when randomDocument stops producing such cases; the comparisons in the loop would then
    // still pass but prove less.
    EXPECT_GT(selectionsWhileOff, 10);
}

} // namespace zr::generator::test
