// A register header read back into a configuration: what the tool writes comes back exact,
// a header edited by hand reads the same, a header at odds with itself is refused with its
// line, register and reason, and a stale header is told from the one its file writes.
#include "config/editormodel.h"
#include "config/generationrequest.h"
#include "generator/headercomparison.h"
#include "generator/headerimport.h"
#include "generator/headerwriter.h"
#include "config/hexbyte.h"
#include "generator/requestparser.h"
#include "tests/generator/support/documents.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>

namespace zr::generator::test {
namespace {

using config::ConfigDocument;
using config::FieldKind;
namespace key = config::key;

constexpr int kPresets = 6;

// The header carries every number of the record, the bytes of every hex text (the whitening
// seed except in chip mode K3M, which always uses its own), and the pipe selection while
// multi-pipe reception is on.
void expectSameOnEveryCarriedField(const ConfigDocument& imported, const ConfigDocument& original)
{
    // Chip mode 0 is K3M. Its header holds the fixed seed in place of the configuration's own, so
    // comparing whiteInit would fail for a correct import.
    const bool k3m = original.config.number(key::chipMode) == 0;
    for (const config::FieldDescriptor& field : config::fieldTable()) {
        if (field.kind == FieldKind::Number || field.kind == FieldKind::Flag) {
            EXPECT_EQ(imported.config.number(field.key), original.config.number(field.key)) << field.key.name();
        } else if (field.kind == FieldKind::HexText && !(k3m && field.key == key::whiteInit)) {
            // Comparing the byte values leaves the spelling of the text free: the import writes
            // two digits where the original may hold one.
            EXPECT_EQ(config::addressByteOf(imported.config.text(field.key)),
                      config::addressByteOf(original.config.text(field.key)))
                << field.key.name();
        }
    }
    const auto importedPipes = config::pipeEntriesOf(imported.addressEditor);
    const auto originalPipes = config::pipeEntriesOf(original.addressEditor);
    const bool multiPipe = original.config.numberOr(key::enMultiPipe, 0) != 0;
    // The same index reads both lists, so the original must have at least as many pipe entries as
    // the import. The address bytes have to match for every pipe, but the enabled state is
    // compared just while multi-pipe reception is on.
    for (std::size_t pipe = 0; pipe < importedPipes.size(); ++pipe) {
        EXPECT_EQ(importedPipes[pipe].bytes, originalPipes[pipe].bytes) << "pipe " << pipe + 1;
        if (multiPipe)
            EXPECT_EQ(importedPipes[pipe].enabled, originalPipes[pipe].enabled) << "pipe " << pipe + 1;
    }
}

// Checks one document through two loops: header to import to header, and import to configuration
// file to import. A failed ASSERT leaves this helper alone, so the calling loop goes on with its
// next document.
void expectRoundTrip(const ConfigDocument& original, const std::string& what)
{
    SCOPED_TRACE(what);
    const std::string header = headerOf(original);
    const auto imported = importHeader(header, "easy_reg.h");
    ASSERT_TRUE(imported) << imported.error().text();
    // Equal header bytes alone would not show a field that the import loses and the writer does
    // not print, so the fields are compared as well.
    EXPECT_EQ(headerOf(imported->document), header);
    expectSameOnEveryCarriedField(imported->document, original);
    // What a file keeps of the import opens again as it was written.
    const auto reopened = config::readConfigFile(config::writeConfigFile(imported->document), "imported.zr540");
    ASSERT_TRUE(reopened) << reopened.error().text();
    EXPECT_EQ(reopened->document, imported->document);
}

TEST(HeaderImportTest, EveryPresetComesBackByteForByte)
{
    for (int preset = 0; preset < kPresets; ++preset)
        expectRoundTrip(presetDocument(preset), "preset " + std::to_string(preset + 1));
}

TEST(HeaderImportTest, RandomValidConfigurationsComeBackByteForByte)
{
    // The fixed seed makes the engine give the same number sequence in each run, so the index in a
    // failure's trace can be used to find the document again.
    std::mt19937 random(540);
    for (int i = 0; i < 200; ++i)
        expectRoundTrip(randomDocument(random), "random configuration " + std::to_string(i));
}

TEST(HeaderImportTest, SaysWhatTheHeaderCannotTell)
{
    // Preset 1: chip mode K3M, multi-pipe reception off, in a header of an earlier version,
    // whose comment block lacks the whitening seed field and the editor's selection.
    const std::string header = std::regex_replace(headerOf(presetDocument(0)),
                                                  std::regex(R"( \*   (Seed setting|Pipes selected) .*\n)"), "");
    // Without those two comment lines the import has to fall back to the first preset for the seed
    // and the selection, and each fallback gives one warning.
    const auto imported = importHeader(header, "easy_reg.h");
    ASSERT_TRUE(imported);
    // ASSERT, because the lines below index both warnings and would read past the end of a shorter
    // list.
    ASSERT_EQ(imported->warnings.size(), 2u);
    EXPECT_EQ(imported->warnings[0].field, "WHITE_INIT");
    // The missing comment line has no number of its own, so the test asks just that the warning
    // points at some line; lines count from 1.
    EXPECT_GT(imported->warnings[0].line, 0);
    EXPECT_EQ(imported->warnings[1].field, "EN_RXADDR");
    EXPECT_GT(imported->warnings[1].line, 0);
    EXPECT_EQ(imported->warnings[1].reason, config::problemOf(config::ProblemId::SelectionKeptFromPreset));
    EXPECT_EQ(config::describe(imported->warnings[1].reason),
              "multi-pipe reception is off, so the header does not tell which of pipes 1 to 5 the address editor "
              "had selected; all five are, as in the first preset");
}

// Each hand edit of a header that must not change what it imports to.
std::string replaced(std::string text, const std::string& pattern, const std::string& with)
{
    // Replaces every match in the text. In the replacement, "$01" stands for group 1 where a digit
    // follows: "$010x60u" gives the group and then "0x60u", while "$10x60u" could be read as group
    // 10.
    return std::regex_replace(text, std::regex(pattern), with);
}

// Splits the text into lines that keep their newline, reverses one run of them and joins them
// again. The text has to end in a newline: after the last one, start equals the size and the loop
// stops.
std::string reversedDefines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    // The value defines stand together; they come back in reverse order.
    auto first = std::ranges::find_if(lines, [](const auto& l) { return l.starts_with("#define ZR540_VAL_"); });
    // Ends the run at the first line that is no value define, so the reversal touches one unbroken
    // block and leaves the rest of the header in place.
    auto last = std::find_if(first, lines.end(), [](const auto& l) { return !l.starts_with("#define ZR540_VAL_"); });
    std::reverse(first, last);
    for (const auto& line : lines)
        out += line;
    return out;
}

TEST(HeaderImportTest, HandEditedHeadersImportToTheSameConfiguration)
{
    ConfigDocument original = presetDocument(3);
    // With multi-pipe reception on, the registers carry the pipe selection. That lets the variant
    // without a comment block import to the same document; with it off, the selection would come
    // from the first preset.
    original.config.set(key::enMultiPipe, 1);
    original.addressEditor.selectedPipes = {true, false, true, false, true};
    const std::string header = headerOf(original);
    // The variants are measured against the import of the untouched header, not against the
    // original document, since an import also normalises texts and drops display entries.
    const auto expected = importHeader(header, "easy_reg.h");
    ASSERT_TRUE(expected) << expected.error().text();

    const struct {
        const char* edit;
        std::string text;
    } variants[] = {
        {"defines reordered", reversedDefines(header)},
        {"re-indented", replaced(header, R"(#define (\S+)\s+(\S+))", "  #  define\t$1\t\t$2")},
        {"other comments", replaced(replaced(header, R"(\n#define ZR540_VAL_)", "\n// set by hand\n#define ZR540_VAL_"),
                                    R"(u /\*)", "u /* checked */ /*")},
        {"lower-case hex", [&] {
             // Raises the prefix first, then lowers the two digits behind it, so 0xC3 ends as 0Xc3
             // and both spellings are covered at once.
             std::string text = replaced(header, "0x", "0X");
             // A named object, because the regex iterator keeps a pointer to it and must not
             // outlive it.
             std::regex hexDigits("0X[0-9A-F]{2}");
             // The digits are rewritten in the string being searched. This works because the
             // length does not change, so the iterator's positions stay valid, and it goes on
             // behind the match just edited.
             for (auto it = std::sregex_iterator(text.begin(), text.end(), hexDigits); it != std::sregex_iterator(); ++it)
                 std::transform(text.begin() + it->position() + 2, text.begin() + it->position() + 4,
                                text.begin() + it->position() + 2, [](char c) { return static_cast<char>(std::tolower(c)); });
             return text;
         }()},
        {"no suffix", replaced(header, R"((0x[0-9A-F]{2}|\d+)u\b)", "$1")},
        {"upper-case suffix", replaced(header, R"((0x[0-9A-F]{2})u\b)", "$1U")},
        {"CRLF line ends", replaced(header, "\n", "\r\n")},
        {"decimal", [&] {
             std::string text = header;
             std::smatch m;
             std::string out;
             // Asks for the "u" suffix, so the address arrays, whose bytes have none, stay in hex
             // and the variant mixes both notations.
             const std::regex hex("0x([0-9A-F]{2})u");
             auto it = text.cbegin();
             // Copies the text up to the match, writes the value in decimal and goes on behind the
             // match: 0x2Au becomes 42u.
             while (std::regex_search(it, text.cend(), m, hex)) {
                 out.append(it, m[0].first);
                 out += std::to_string(std::stoi(m[1], nullptr, 16)) + "u";
                 it = m[0].second;
             }
             // What follows the last match has not been copied by the loop yet.
             out.append(it, text.cend());
             return out;
         }()},
        {"no comment block", replaced(header, R"(^/\*[\s\S]*?\*/\n)", "")},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.edit);
        // Guards the edit itself: a pattern that matches nothing would leave the header as it was,
        // and the comparison below would pass without testing anything.
        ASSERT_NE(variant.text, header);
        const auto imported = importHeader(variant.text, "easy_reg.h");
        ASSERT_TRUE(imported) << imported.error().text();
        EXPECT_EQ(imported->document, expected->document);
    }
}

// Preset 2 (chip mode K3M, receiver, channel 2402 MHz) listening on pipes 1 to 5 at
// C3 C3 C3 C3 C1 to C5.
std::string presetHeader()
{
    ConfigDocument document = presetDocument(1);
    document.config.set(key::enMultiPipe, 1);
    // The four shared bytes come first in an address and the pipe's own byte last, so pipe 3 is
    // the row of five C3 bytes that the tests below search for.
    document.addressEditor.sharedBytes = {"C3", "C3", "C3", "C3"};
    document.addressEditor.pipeBytes = {"C1", "C2", "C3", "C4", "C5"};
    return headerOf(document);
}

// Gives the line number, counted from 1, of the first occurrence, or 0 when the part is absent. No
// line has the number 0, so a part that is not found shows up as a wrong expected message.
int lineOf(const std::string& text, const std::string& part)
{
    const auto at = text.find(part);
    return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

TEST(HeaderImportTest, RefusesAContradictionNamingLineRegisterAndReason)
{
    const std::string header = presetHeader();
    const int rfChLine = lineOf(header, "#define ZR540_VAL_RF_CH");
    const int pktLine = lineOf(header, "#define ZR540_VAL_PKT_CTRL");
    const int txLenLine = lineOf(header, "#define ZR540_CFG_TX_LEN");
    // The rows of the array follow its declaration one to a line, and pipe 3 has the fourth.
    const int pipe3Line = lineOf(header, "static const uint8_t zr540_rx_addr") + 4;
    // 0x60 is 96, and the register counts MHz above 2400: the value means 2496 MHz, past the upper
    // bound of 2485.
    const std::string rfCh = replaced(header, R"(ZR540_VAL_RF_CH( +)0x[0-9A-F]{2}u)", "ZR540_VAL_RF_CH$010x60u");
    // Each text breaks one rule and leaves the rest of the header alone, so the whole message can
    // be compared. For example, 0xAA is the valid 0x2A with bit 0x80 added, and the define
    // appended at the end stands one line below the #endif.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"outside the field's bounds", rfCh,
         fmt::format("easy_reg.h: line {}: RF_CH: channel: 2496 is out of range, expected 2400 to 2485", rfChLine)},
        {"a reserved bit", replaced(header, R"(ZR540_VAL_PKT_CTRL( +)0x2Au)", "ZR540_VAL_PKT_CTRL$010xAAu"),
         fmt::format("easy_reg.h: line {}: PKT_CTRL: 0xAA sets reserved bits 0x80", pktLine)},
        {"a register missing", replaced(header, R"(#define ZR540_VAL_HDR0 .*\n)", ""),
         "easy_reg.h: HDR0: ZR540_VAL_HDR0 is missing"},
        {"a configuration define disagrees", replaced(header, R"(ZR540_CFG_TX_LEN( +)\d+u)", "ZR540_CFG_TX_LEN$0120u"),
         fmt::format("easy_reg.h: line {}: CFG_TX_LEN: 20 disagrees with the registers, which give 32", txLenLine)},
        {"receive pipes that share no address",
         replaced(header, R"(\{0xC3, 0xC3, 0xC3, 0xC3, 0xC3\})", "{0x11, 0xC3, 0xC3, 0xC3, 0xC3}"),
         fmt::format("easy_reg.h: line {}: RX_ADDR_P3: pipes 1 to 5 share Addr[39:8], but pipe 3 has 11 C3 C3 C3 "
                     "where pipe 1 has C3 C3 C3 C3",
                     pipe3Line)},
        {"a value that is no number", replaced(header, R"(ZR540_VAL_RF_CH( +)0x[0-9A-F]{2}u)", "ZR540_VAL_RF_CH$01CHANNEL"),
         fmt::format("easy_reg.h: line {}: RF_CH: \"CHANNEL\" is not a number", rfChLine)},
        {"defined twice", header + "#define ZR540_VAL_RF_CH 0x0Bu\n",
         fmt::format("easy_reg.h: line {}: RF_CH: defined again as 11 after 2 on line {}", lineOf(header, "#endif") + 1,
                     rfChLine)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, header);
        const auto imported = importHeader(c.text, "easy_reg.h");
        // ASSERT, since reading the error of an import that succeeded would not be valid.
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error().text(), c.message);
    }
}

TEST(HeaderImportTest, RefusesWhatIsNoRegisterHeaderWithOneMessage)
{
    const std::string notOurs = "easy_reg.h: defines no ZR540_VAL_ register values: not a ZR540 register header";
    // The binary text is given its length because it holds NUL bytes, at which a plain literal
    // would end. Its literal is split after \x7F, since the E of "ELF" would otherwise be read as
    // one more hex digit. Counted from 0, its first NUL is byte 7, the one in the message.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"another chip's header", "#ifndef NRF_H\n#define NRF_CONFIG 0x00\n#define NRF_VAL_RF_CH 0x4Cu\n#endif\n",
         notOurs},
        {"a C file", "#include <stdio.h>\nint main(void)\n{\n    return 0;\n}\n", notOurs},
        {"an empty file", "", notOurs},
        {"binary bytes", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10),
         "easy_reg.h: binary bytes at byte 7: not a register header"},
        {"10 MB of text", std::string(10 * 1024 * 1024, 'x'), "easy_reg.h: larger than 1024 KiB: not a register header"},
        {"a comment that never ends", "#define ZR540_VAL_RF_CH 0x0Au\n/* easy_reg.h\n", "easy_reg.h: line 2: comment: never ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto imported = importHeader(c.text, "easy_reg.h");
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error().text(), c.message);
    }
}

TEST(HeaderImportTest, AStaleHeaderNamesTheRegistersThatDiffer)
{
    const std::string header = presetHeader();
    // The first argument is the reference and the second the header under test. Line ends and
    // comments carry no register value, so neither may count as a difference. The pattern stops at
    // an inner asterisk, so the leading block stays and the short comments go.
    const auto same = registerDifferences(header, replaced(replaced(header, "\n", "\r\n"), R"(/\*[^*]*\*/)", ""), "easy_reg.h");
    ASSERT_TRUE(same) << same.error().text();
    EXPECT_TRUE(same->empty());

    const std::string changed = replaced(header, R"(ZR540_VAL_RF_CH( +)0x02u)", "ZR540_VAL_RF_CH$010x0Cu");
    const auto stale = registerDifferences(header, changed, "easy_reg.h");
    ASSERT_TRUE(stale);
    // One changed define has to give one entry; its name is the define's without the ZR540_VAL_
    // prefix.
    ASSERT_EQ(stale->size(), 1u);
    EXPECT_EQ((*stale)[0].name, "RF_CH");
    EXPECT_EQ((*stale)[0].expected, "0x02");
    EXPECT_EQ((*stale)[0].found, "0x0C");
    // The line belongs to the header under test. The reference can be searched for it here because
    // the edit adds and removes no line.
    EXPECT_EQ((*stale)[0].line, lineOf(header, "#define ZR540_VAL_RF_CH"));

    // Changes the last byte, which is pipe 3's own. The four bytes shared by pipes 1 to 5 stay
    // equal, so the header remains consistent and differs in one address.
    const std::string pipeChanged = replaced(header, R"(\{0xC3, 0xC3, 0xC3, 0xC3, 0xC3\})", "{0xC3, 0xC3, 0xC3, 0xC3, 0xC9}");
    const auto pipe = registerDifferences(header, pipeChanged, "easy_reg.h");
    ASSERT_TRUE(pipe);
    ASSERT_EQ(pipe->size(), 1u);
    EXPECT_EQ((*pipe)[0].name, "RX_ADDR_P3");
}

} // namespace
} // namespace zr::generator::test
