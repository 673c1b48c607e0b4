#include "generator/headerimport.h"

#include "config/editormodel.h"
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "generator/commentblock.h"
#include "generator/headercomparison.h"
#include "generator/headerreader.h"
#include "generator/internal/headernames.h"
#include "generator/headerwriter.h"
#include "config/hexbyte.h"
#include "config/optiontables.h"
#include "generator/internal/headerexpressions.h"
#include "generator/internal/inittable.h"
#include "generator/registermap.h"
#include "generator/registertable.h"
#include "generator/requestparser.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <span>
#include <optional>

namespace zr::generator {

namespace {

using config::FieldKey;
using config::FileProblem;
namespace key = config::key;

using config::Problem;
using config::ProblemId;
using config::problemOf;
using config::withParts;

// The bit fields do not give the SPI clock, so decodedSpiClock reads this define directly and
// checkAgainst leaves its absence to that method.
constexpr std::string_view kSpiClockDefine = "ZR540_CFG_SPI_CLOCK_HZ";
constexpr int kHertzPerMegahertz = 1000000;

// The bits back to the field's own value, as the register table undoes its forming. A field
// over two registers adds its high byte's share.
int fieldValueOf(const BitField& bits, int value)
{
    // Expects the bits already shifted down to bit 0. Without a sourceShareOf function the bits
    // are the field's value as they stand.
    return bits.sourceShareOf ? bits.sourceShareOf(value) : value;
}

// The field's bits in their place within the register: a width of 3 at low bit 4 gives (8 - 1) <<
// 4 = 0x70.
int maskOf(const BitField& bits)
{
    return ((1 << bits.width()) - 1) << bits.low;
}

// Joins the masks of the reserved fields, so that an AND with a register's value leaves just the
// reserved bits that are set. The result is 0 for a register without any.
int reservedBitsOf(const RegisterInfo& reg)
{
    int mask = 0;
    for (const BitField& bits : reg.fields) {
        if (bits.isReserved())
            mask |= maskOf(bits);
    }
    return mask;
}

// The register a field is read from, for the messages about its value.
std::string_view registerOfField(std::string_view field)
{
    // The SPI clock and the multi-pipe switch are named by hand, since decoded does not take them
    // from a bit field's first source.
    if (field == key::spiClk)
        return "CFG_SPI_CLOCK_HZ";
    if (field == key::enMultiPipe)
        return "EN_RXADDR";
    // Any source of a bit field counts here, not just the first one as in fieldReadFrom, so a
    // field that only contributes to a register still gets a place. A field spread over two
    // registers is placed at the one that comes first in the table.
    for (const RegisterInfo& reg : registerTable()) {
        for (const BitField& bits : reg.fields) {
            if (std::ranges::any_of(bits.sources, [&](FieldKey source) { return source == field; }))
                return reg.name;
        }
    }
    return {};
}

// What follows the label on its line, and the line number under which a disagreement is reported.
struct CommentValue {
    std::string value;
    int line = 0;
};

using CommentValues = std::map<CommentTopicId, CommentValue>;

// The comment block's lines whose topic is known, by topic; other lines are the user's own.
CommentValues commentValuesOf(const std::vector<HeaderCommentLine>& lines)
{
    CommentValues values;
    for (const HeaderCommentLine& line : lines) {
        for (const CommentTopic& topic : commentTopics()) {
            const std::string_view text = line.text;
            if (text.starts_with(topic.label)
                && (text.size() == topic.label.size() || text[topic.label.size()] == ' ')) {
                const std::string_view rest = text.substr(std::min(text.size(), topic.label.size() + 1));
                values.emplace(topic.id, CommentValue {std::string(rest), line.line});
                break;
            }
        }
    }
    return values;
}

// Compares without regard to letter case, so "Enable" matches "enable"; the lengths and the spaces
// must still agree. The casts are needed because tolower is undefined for negative char values.
bool sameWords(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x))
                                                               == std::tolower(static_cast<unsigned char>(y)); });
}

// Finds the value behind a label the comment block shows, taking the first entry that matches.
// Nullopt means the table has no such label, and the callers differ in what they make of that.
std::optional<int> optionValueOf(config::OptionTable table, std::string_view label)
{
    for (const auto& entry : table) {
        if (sameWords(entry.label, label))
            return entry.value;
    }
    return std::nullopt;
}

// A byte as the hex texts of the presets write it, two digits: "00", "CC".
std::string hexText(int byte)
{
    return fmt::format("{:02X}", byte);
}

// The record and the address editor that the first preset gives, which the import writes over.
const config::ConfigDocument& firstPreset()
{
    static const config::ConfigDocument document = config::presetDocument(0);
    return document;
}

// The define or array that holds a register, as the messages name it.
std::string holderOf(std::string_view reg)
{
    if (reg == "TX_ADDR")
        return "zr540_tx_addr";
    if (reg.starts_with("RX_ADDR"))
        return "zr540_rx_addr";
    if (reg.starts_with("CFG_"))
        return fmt::format("{}{}", kDefinePrefix, reg);
    return fmt::format("{}{}", kValuePrefix, reg);
}

// The byte a comment line starts with, "0x12, unused: ...".
std::optional<int> leadingByteOf(std::string_view text)
{
    const std::string_view word = text.substr(0, text.find_first_of(", "));
    const auto value = integerLiteralOf(word);
    if (!value || *value > 0xFF || !(word.starts_with("0x") || word.starts_with("0X")))
        return std::nullopt;
    return static_cast<int>(*value);
}

// The pipes a "Pipes selected" line names, "1 3 5 (...)" or "none (...)".
std::optional<std::array<bool, 5>> selectionOf(std::string_view text)
{
    text = text.substr(0, text.find(" ("));
    std::array<bool, 5> selected {};
    if (text == "none")
        return selected;
    std::size_t at = 0;
    bool any = false;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (word.size() != 1 || word[0] < '1' || word[0] > '5' || selected[static_cast<std::size_t>(word[0] - '1')])
            return std::nullopt;
        selected[static_cast<std::size_t>(word[0] - '1')] = true;
        any = true;
        at = end + 1;
    }
    return any ? std::optional(selected) : std::nullopt;
}

// One import: reads the registers, decodes them, and checks the rest of the header against
// the configuration they give.
class Importer {
public:
    // Keeps a reference to the header, so the header must outlive the importer. The comment lines
    // are sorted by topic once here, for both the decoding and the final check.
    explicit Importer(const HeaderRegisters& header) : m_header(header), m_comments(commentValuesOf(header.configurationLines)) {}

    std::optional<config::ConfigDocument> run()
    {
        readValues();
        if (!m_problems.empty())
            return std::nullopt;
        config::ConfigDocument document = decoded();
        if (!m_problems.empty())
            return std::nullopt;
        const auto settings = readGenerationRequest(config::generationRequestOf(document));
        if (!settings) {
            outOfBounds(settings.error());
            return std::nullopt;
        }
        checkAgainst(*settings);
        if (!m_problems.empty())
            return std::nullopt;
        return document;
    }

    std::vector<FileProblem>& problems() { return m_problems; }
    std::vector<FileProblem>& warnings() { return m_warnings; }

private:
    void problem(int line, std::string_view name, Problem reason)
    {
        m_problems.push_back({std::string(name), std::move(reason), line});
    }

    void warning(int line, std::string_view name, Problem reason)
    {
        m_warnings.push_back({std::string(name), std::move(reason), line});
    }

    int lineOf(std::string_view reg) const
    {
        if (reg == "TX_ADDR")
            return m_header.txAddrLine;
        if (reg.starts_with("RX_ADDR"))
            return m_header.rxAddrLine;
        const auto it = m_header.defines.find(holderOf(reg));
        return it == m_header.defines.end() ? 0 : it->second.line;
    }

    // Every register the configuration sets, each one byte; the two address arrays; what a
    // whole header holds after them.
    void readValues()
    {
        m_problems = m_header.cutOff;
        for (const RegisterInfo& reg : registerTable()) {
            if (!isValueRegister(reg))
                continue;
            const std::string name = fmt::format("{}{}", kValuePrefix, reg.name);
            const auto it = m_header.defines.find(name);
            if (it == m_header.defines.end()) {
                problem(0, reg.name, problemOf(ProblemId::DefineMissing, name));
                continue;
            }
            if (it->second.value > 0xFF) {
                problem(it->second.line, reg.name,
                        problemOf(ProblemId::DoesNotFitByte, fmt::format("{:X}", it->second.value)));
                continue;
            }
            m_values[reg.name] = static_cast<int>(it->second.value);
        }
        const auto checkBytes = [&](const HeaderAddress& bytes, std::string_view reg) {
            for (const HeaderNumber& b : bytes) {
                if (b.value > 0xFF)
                    problem(b.line, reg, problemOf(ProblemId::NotAddressByte, fmt::format("{:X}", b.value)));
            }
        };
        // What the text ends inside is cut off, as its problem says, rather than missing.
        const auto missing = [&](std::string_view name) { return m_header.endsInside != name; };
        if (m_header.txAddr)
            checkBytes(*m_header.txAddr, "TX_ADDR");
        else if (missing("zr540_tx_addr"))
            problem(0, "TX_ADDR", problemOf(ProblemId::DefineMissing, "zr540_tx_addr"));
        if (!m_header.rxAddr) {
            if (missing("zr540_rx_addr"))
                problem(0, "RX_ADDR", problemOf(ProblemId::DefineMissing, "zr540_rx_addr"));
        } else {
            for (std::size_t pipe = 0; pipe < m_header.rxAddr->size(); ++pipe)
                checkBytes((*m_header.rxAddr)[pipe], fmt::format("RX_ADDR_P{}", pipe));
        }
        // A header cut off after its addresses still reads up to there: what follows is missing.
        if (!m_header.defines.contains("ZR540_INIT_COUNT"))
            problem(0, "INIT_COUNT", problemOf(ProblemId::DefineMissing, "ZR540_INIT_COUNT"));
        if (!m_header.initTable && missing("zr540_init_table"))
            problem(0, "zr540_init_table", problemOf(ProblemId::DefineMissing, "zr540_init_table"));
    }

    // The fields the registers give, then those they cannot tell.
    config::ConfigDocument decoded()
    {
        config::ConfigDocument document = firstPreset();
        config::ChipConfig& record = document.config;
        const config::ChipConfig& preset = firstPreset().config;

        std::map<std::string_view, int> fields;
        for (const RegisterInfo& reg : registerTable()) {
            if (!isValueRegister(reg))
                continue;
            for (const BitField& bits : reg.fields) {
                if (const auto field = fieldReadFrom(bits))
                    fields[field->name()] += fieldValueOf(bits, (m_values.at(reg.name) & maskOf(bits)) >> bits.low);
            }
        }
        for (const auto& [name, value] : fields) {
            const config::FieldDescriptor& field = *config::findField(name);
            if (field.kind == config::FieldKind::HexText)
                record.setNamed(name, hexText(value));
            else
                record.setNamed(name, value);
        }
        if (fields[key::chipMode.name()] == 0)
            record.set(key::whiteInit, decodedSeedSetting(preset));

        const int pipes = m_values.at("EN_RXADDR");
        const bool multiPipe = decodedMultiPipe(pipes, preset);
        record.set(key::enMultiPipe, multiPipe ? 1 : 0);
        record.set(key::spiClk, decodedSpiClock(preset));

        const auto& tx = *m_header.txAddr;
        const auto& rx = *m_header.rxAddr;
        for (std::size_t i = 0; i < tx.size(); ++i) {
            record.set(key::txAddrBytes[i], hexText(static_cast<int>(tx[i].value)));
            record.set(key::rxAddrBytes[i], hexText(static_cast<int>(rx[0][i].value)));
        }

        config::AddressEditorState& editor = document.addressEditor;
        for (std::size_t i = 0; i < editor.sharedBytes.size(); ++i)
            editor.sharedBytes[i] = hexText(static_cast<int>(rx[1][i].value));
        for (std::size_t pipe = 1; pipe < rx.size(); ++pipe) {
            if (pipe > 1 && !std::ranges::equal(std::span(rx[pipe]).first(4), std::span(rx[1]).first(4), {},
                                                &HeaderNumber::value, &HeaderNumber::value))
                problem(rx[pipe][0].line, fmt::format("RX_ADDR_P{}", pipe),
                        problemOf(ProblemId::PipesShareAddress, pipe, bytesText(rx[pipe]).substr(0, 11),
                                  bytesText(rx[1]).substr(0, 11)));
            editor.pipeBytes[pipe - 1] = hexText(static_cast<int>(rx[pipe][4].value));
        }
        editor.selectedPipes = decodedSelection(pipes, multiPipe);
        if ((pipes & 1) == 0)
            problem(lineOf("EN_RXADDR"), "EN_RXADDR", problemOf(ProblemId::PipeZeroAlwaysListens));

        record.set(key::txAddr, config::rebuiltTxAddr(record));
        record.set(key::rxAddr, config::rebuiltRxAddr(record, config::pipeEntriesOf(editor)));
        // A preset's row marker and display texts describe the preset, not this header.
        record.eraseNamed(key::isDef.name());
        for (const config::FieldDescriptor& field : config::fieldTable()) {
            if (field.displayKey)
                record.eraseNamed(field.displayKey->name());
        }
        return document;
    }

    // Chip mode K3M always whitens with the same seed, whatever the field holds; the comment
    // block of a header this tool writes holds the field.
    std::string decodedSeedSetting(const config::ChipConfig& preset)
    {
        if (const auto it = m_comments.find(CommentTopicId::SeedSetting); it != m_comments.end()) {
            if (const auto byte = leadingByteOf(it->second.value))
                return hexText(*byte);
            problem(it->second.line, "WHITE_INIT",
                    problemOf(ProblemId::CommentSeedNotByte, commentLabel(CommentTopicId::SeedSetting),
                              it->second.value));
            return {};
        }
        warning(lineOf("WHITE_INIT"), "WHITE_INIT",
                problemOf(ProblemId::SeedKeptFromPreset, hexText(config::kWhiteningSeed), preset.text(key::whiteInit)));
        return preset.text(key::whiteInit);
    }

    // EN_RXADDR tells multi-pipe reception when one of pipes 1 to 5 listens; when none does,
    // the comment block tells whether it is off or on with none selected.
    bool decodedMultiPipe(int pipes, const config::ChipConfig& preset)
    {
        if (pipes & 0x3E) // pipes 1 to 5
            return true;
        if (const auto it = m_comments.find(CommentTopicId::MultiPipe); it != m_comments.end()) {
            if (const auto value = optionValueOf(config::enableOptions, it->second.value))
                return *value != 0;
            problem(it->second.line, "EN_RXADDR", problemOf(ProblemId::CommentMultiPipeUnclear, it->second.value));
            return false;
        }
        const int kept = preset.numberOr(key::enMultiPipe, 0);
        warning(lineOf("EN_RXADDR"), "EN_RXADDR", problemOf(ProblemId::MultiPipeKeptFromPreset, kept));
        return kept != 0;
    }

    // With multi-pipe reception on, the pipes that listen are those selected; with it off, the
    // comment block of a header this tool writes tells the selection.
    std::array<bool, 5> decodedSelection(int pipes, bool multiPipe)
    {
        std::array<bool, 5> selected {true, true, true, true, true};
        if (multiPipe) {
            for (std::size_t pipe = 1; pipe < 6; ++pipe)
                selected[pipe - 1] = (pipes >> pipe & 1) != 0;
            return selected;
        }
        if (const auto it = m_comments.find(CommentTopicId::PipesSelected); it != m_comments.end()) {
            if (const auto named = selectionOf(it->second.value))
                return *named;
            problem(it->second.line, "EN_RXADDR",
                    problemOf(ProblemId::CommentSelectionUnclear, commentLabel(CommentTopicId::PipesSelected),
                              it->second.value));
            return selected;
        }
        warning(lineOf("EN_RXADDR"), "EN_RXADDR", problemOf(ProblemId::SelectionKeptFromPreset));
        return selected;
    }

    int decodedSpiClock(const config::ChipConfig& preset)
    {
        if (const auto it = m_header.defines.find(kSpiClockDefine); it != m_header.defines.end()) {
            const HeaderNumber& hz = it->second;
            if (hz.value % kHertzPerMegahertz == 0 && hz.value / kHertzPerMegahertz <= 1000)
                return static_cast<int>(hz.value / kHertzPerMegahertz);
            problem(hz.line, "CFG_SPI_CLOCK_HZ", problemOf(ProblemId::NotWholeMegahertz, hz.value));
            return 0;
        }
        if (const auto it = m_comments.find(CommentTopicId::SpiClock); it != m_comments.end()) {
            if (const auto value = optionValueOf(config::spiClkOptions, it->second.value))
                return *value;
        }
        const int kept = preset.numberOr(key::spiClk, 1);
        warning(0, "CFG_SPI_CLOCK_HZ", problemOf(ProblemId::SpiClockKeptFromPreset, kSpiClockDefine, kept));
        return kept;
    }

    // The request parser's problems, each placed at the register its field came from.
    void outOfBounds(const RequestProblems& found)
    {
        for (const FileProblem& p : found) {
            const std::string_view field = std::string_view(p.field).substr(0, p.field.find('['));
            const std::string_view reg = registerOfField(field);
            problem(lineOf(reg), reg.empty() ? std::string_view("register") : reg,
                    withParts(problemOf(ProblemId::RequestField, p.field), {p.reason}));
        }
    }

    // What the decoded configuration writes must be what the header holds: a difference is
    // a reserved bit, a value no field can form, a define that disagrees with the registers
    // or that the tool does not write, or an init table it would not write. A comment block
    // that says otherwise is out of date.
    void checkAgainst(const RadioSettings& settings)
    {
        for (const RegisterWrite& w : initWritesOf(settings)) {
            const int found = m_values.at(w.name);
            if (found == w.value)
                continue;
            const int reserved = found & reservedBitsOf(*findRegister(w.name));
            if (reserved)
                problem(lineOf(w.name), w.name, problemOf(ProblemId::ReservedBitsSet, hexText(found), hexText(reserved)));
            else
                problem(lineOf(w.name), w.name, problemOf(ProblemId::DisagreesWithHeader, hexText(found), hexText(w.value)));
        }

        const std::string written = writeHeader(settings);
        const auto expected = readHeaderRegisters(written);
        if (!expected)
            return; // the writer's own text always reads
        for (const auto& [name, number] : m_header.defines) {
            const auto it = expected->defines.find(name);
            if (it == expected->defines.end()) {
                problem(number.line, shownDefine(name), problemOf(ProblemId::NotToolsDefine, name));
                continue;
            }
            if (it->second.value == number.value || name.starts_with(kValuePrefix))
                continue;
            problem(number.line, withoutPrefix(name),
                    problemOf(ProblemId::DefineDisagrees, numberText(name, number.value),
                              numberText(name, it->second.value)));
        }
        for (const auto& [name, number] : expected->defines) {
            if (name.starts_with(kConfigPrefix) && !m_header.defines.contains(name) && name != kSpiClockDefine)
                warning(0, withoutPrefix(name), problemOf(ProblemId::DefineMissingRegistersGive, name, number.value));
        }
        if (expected->initTable && m_header.initTable) {
            for (const InitEntryDifference& d : initEntryDifferences(*expected->initTable, m_header))
                problem(d.line, d.name, initEntryProblem(d, problemOf(ProblemId::TheConfiguration)));
        }

        const auto wanted = commentValuesOf(expected->configurationLines);
        for (const CommentTopic& topic : commentTopics()) {
            const auto found = m_comments.find(topic.id);
            const auto given = wanted.find(topic.id);
            if (found == m_comments.end() || given == wanted.end() || sameWords(found->second.value, given->second.value))
                continue;
            // "ZR540_VAL_A (line 3) and ZR540_VAL_B (line 4)", each holder a part of its own.
            std::optional<Problem> holders;
            for (const std::string_view reg : topic.registers) {
                const int line = lineOf(reg);
                Problem holder = line > 0 ? problemOf(ProblemId::HolderAtLine, holderOf(reg), line)
                                          : config::verbatim(holderOf(reg));
                holders = holders ? withParts(problemOf(ProblemId::HoldersBoth), {*holders, holder}) : holder;
            }
            const ProblemId id = topic.registers.size() == 1 ? ProblemId::CommentOutOfDateOne : ProblemId::CommentOutOfDate;
            // The pattern takes the label, the comment's value, the holders and the registers' value.
            Problem outOfDate = problemOf(id, topic.label, found->second.value);
            outOfDate.parts = {*holders, config::verbatim(given->second.value)};
            warning(found->second.line, topic.registers.front(), std::move(outOfDate));
        }
        for (const auto& [name, line] : m_header.ownDefines)
            warning(line, withoutPrefix(name), problemOf(ProblemId::OwnDefine, name));
    }

    const HeaderRegisters& m_header;
    CommentValues m_comments;
    // Register values by name, each from 0 to 0xFF. The map is complete only when readValues ends
    // without a problem.
    std::map<std::string_view, int> m_values;
    std::vector<FileProblem> m_problems;
    std::vector<FileProblem> m_warnings;
};

// A header refused: the file's name with each problem.
std::unexpected<config::ConfigFileError> refused(std::string_view fileName, std::vector<FileProblem> problems)
{
    return std::unexpected(config::ConfigFileError {std::string(fileName), std::move(problems)});
}

} // namespace

std::expected<config::OpenedConfig, config::ConfigFileError> importHeader(std::string_view text,
                                                                          std::string_view fileName)
{
    auto header = readHeaderRegisters(text);
    if (!header)
        return refused(fileName, std::move(header.error()));
    const bool hasValues = std::ranges::any_of(header->defines, [](const auto& define) {
        return define.first.starts_with(kValuePrefix);
    });
    if (!hasValues)
        return refused(fileName, {{"", problemOf(ProblemId::NoRegisterValues)}});
    Importer importer(*header);
    auto document = importer.run();
    if (!document)
        return refused(fileName, std::move(importer.problems()));
    return config::OpenedConfig {std::move(*document), std::move(importer.warnings())};
}


} // namespace zr::generator
