#include "generator/headerimport.h"

#include "config/editormodel.h"
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "generator/headerimportregisters.h"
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
#include <limits>
#include <map>
#include <span>
#include <optional>

namespace zr::generator {

namespace {

using config::FieldKey;
using config::FileProblem;
namespace key = config::key;

constexpr std::string_view kValuePrefix = "ZR540_VAL_";
constexpr std::string_view kConfigPrefix = "ZR540_CFG_";
constexpr std::string_view kSpiClockDefine = "ZR540_CFG_SPI_CLOCK_HZ";
constexpr int kHertzPerMegahertz = 1000000;

// A configured register of one byte: the registers whose values the header defines.
bool isValueRegister(const RegisterInfo& reg)
{
    return reg.configured && reg.size == 1;
}

// The configuration field a bit field is read into: its first source. The pipe enable
// bits (from the address list) and constants such as PWR_UP are read on their own.
std::optional<FieldKey> fieldReadFrom(const BitField& bits)
{
    if (bits.isReserved() || bits.sources.empty() || bits.sources.front() == key::rxAddr)
        return std::nullopt;
    return bits.sources.front();
}

// The bits back to the field's own value, as the register table undoes its forming. A field
// over two registers adds its high byte's share.
int fieldValueOf(const BitField& bits, int value)
{
    return bits.sourceShareOf ? bits.sourceShareOf(value) : value;
}

int maskOf(const BitField& bits)
{
    return ((1 << bits.width()) - 1) << bits.low;
}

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
    if (field == key::spiClk)
        return "CFG_SPI_CLOCK_HZ";
    if (field == key::enMultiPipe)
        return "EN_RXADDR";
    for (const RegisterInfo& reg : registerTable()) {
        for (const BitField& bits : reg.fields) {
            if (std::ranges::any_of(bits.sources, [&](FieldKey source) { return source == field; }))
                return reg.name;
        }
    }
    return {};
}

// The comment block's lines, by what they describe, and the registers each one repeats,
// the first naming it in the messages.
struct CommentTopic {
    std::string_view label;
    std::initializer_list<std::string_view> regs;
};

const CommentTopic kCommentTopics[] = {
    {"Role", {"CONFIG"}},
    {"Chip mode", {"CONFIG"}},
    {"Work mode", {"ENH_CTRL"}},
    {"Data rate", {"RF_SETUP"}},
    {"Channel", {"RF_CH"}},
    {"Output power", {"RF_SETUP"}},
    {"CRC", {"PKT_CTRL"}},
    {"Whitening", {"PKT_CTRL", "WHITE_INIT"}},
    {kSeedSettingLabel, {"WHITE_INIT"}},
    {"Endian", {"PKT_CTRL"}},
    {"Payload length", {"TX_PL_LEN", "RX_PL_LEN"}},
    {"Dynamic length", {"ENH_CTRL"}},
    {"TX without ack", {"ENH_CTRL"}},
    {"Ack timeout", {"RX_TIMEOUT_L", "RX_TIMEOUT_H"}},
    {"Turnaround delay", {"TRX_DELAY_L", "TRX_DELAY_H"}},
    {"Retransmission", {"RETR_CTRL", "AUTO_DELAY"}},
    {"Manual PID", {"ENH_CTRL"}},
    {"RX length limit", {"ENH_CTRL"}},
    {"TX address", {"TX_ADDR", "ADDR_WIDTH"}},
    {"RX address width", {"ADDR_WIDTH"}},
    {"Multi-pipe", {"EN_RXADDR"}},
    {kPipesSelectedLabel, {"EN_RXADDR"}},
    {"RX pipe 0", {"RX_ADDR_P0", "EN_RXADDR"}},
    {"RX pipe 1", {"RX_ADDR_P1", "EN_RXADDR"}},
    {"RX pipe 2", {"RX_ADDR_P2", "EN_RXADDR"}},
    {"RX pipe 3", {"RX_ADDR_P3", "EN_RXADDR"}},
    {"RX pipe 4", {"RX_ADDR_P4", "EN_RXADDR"}},
    {"RX pipe 5", {"RX_ADDR_P5", "EN_RXADDR"}},
    {"SPI clock", {"CFG_SPI_CLOCK_HZ"}},
    {"Header bytes", {"HDR_CTRL", "HDR0", "HDR1"}},
    {"Coding", {"RF_SETUP"}},
    {"Length filter", {"LEN_FILTER"}},
    {"White list", {"WL_OFFSET", "WL_CTRL"}},
    {"Mode codes", {"TRX_MODE"}},
};

struct CommentValue {
    std::string value;
    int line = 0;
};

// The comment block's lines whose topic is known, by topic; other lines are the user's own.
std::map<std::string_view, CommentValue> commentValuesOf(const std::vector<HeaderCommentLine>& lines)
{
    std::map<std::string_view, CommentValue> values;
    for (const HeaderCommentLine& line : lines) {
        for (const CommentTopic& topic : kCommentTopics) {
            const std::string_view text = line.text;
            if (text.starts_with(topic.label)
                && (text.size() == topic.label.size() || text[topic.label.size()] == ' ')) {
                const std::string_view rest = text.substr(std::min(text.size(), topic.label.size() + 1));
                values.emplace(topic.label, CommentValue {std::string(rest), line.line});
                break;
            }
        }
    }
    return values;
}

bool sameWords(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x))
                                                               == std::tolower(static_cast<unsigned char>(y)); });
}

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

std::string bytesText(const HeaderAddress& bytes)
{
    std::string text;
    for (const HeaderNumber& b : bytes)
        text += fmt::format("{}{:02X}", text.empty() ? "" : " ", b.value);
    return text;
}

std::string numberText(std::string_view name, std::uint64_t value)
{
    return name.starts_with(kConfigPrefix) || name == "ZR540_INIT_COUNT" ? fmt::format("{}", value)
                                                                         : fmt::format("0x{:02X}", value);
}

// A define's name as the differences show it: register values by their register's name.
std::string shownDefine(std::string_view name)
{
    if (name.starts_with(kValuePrefix))
        return std::string(name.substr(kValuePrefix.size()));
    return std::string(name.substr(6));
}

// The record and the address editor that the first preset gives, which the import writes over.
const config::ConfigDocument& firstPreset()
{
    static const config::ConfigDocument document = [] {
        config::EditorModel model;
        model.start();
        return config::ConfigDocument {model.record(), {}};
    }();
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
        return fmt::format("ZR540_{}", reg);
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
    explicit Importer(const HeaderRegisters& header) : m_header(header), m_comments(commentValuesOf(header.configurationLines)) {}

    std::optional<config::ConfigDocument> run()
    {
        readValues();
        if (!m_problems.empty())
            return std::nullopt;
        config::ConfigDocument document = decoded();
        if (!m_problems.empty())
            return std::nullopt;
        const auto settings = parseGenerationRequest(config::generationRequestOf(document));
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
    void problem(int line, std::string_view name, std::string reason)
    {
        m_problems.push_back({placeOf(line, name), std::move(reason)});
    }

    void warning(int line, std::string_view name, std::string reason)
    {
        m_warnings.push_back({placeOf(line, name), std::move(reason)});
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
                problem(0, reg.name, fmt::format("{} is missing", name));
                continue;
            }
            if (it->second.value > 0xFF) {
                problem(it->second.line, reg.name,
                        fmt::format("0x{:X} does not fit in the register's byte", it->second.value));
                continue;
            }
            m_values[reg.name] = static_cast<int>(it->second.value);
        }
        const auto checkBytes = [&](const HeaderAddress& bytes, std::string_view reg) {
            for (const HeaderNumber& b : bytes) {
                if (b.value > 0xFF)
                    problem(b.line, reg, fmt::format("0x{:X} is not an address byte", b.value));
            }
        };
        // What the text ends inside is cut off, as its problem says, rather than missing.
        const auto missing = [&](std::string_view name) { return m_header.endsInside != name; };
        if (m_header.txAddr)
            checkBytes(*m_header.txAddr, "TX_ADDR");
        else if (missing("zr540_tx_addr"))
            problem(0, "TX_ADDR", "zr540_tx_addr is missing");
        if (!m_header.rxAddr) {
            if (missing("zr540_rx_addr"))
                problem(0, "RX_ADDR", "zr540_rx_addr is missing");
        } else {
            for (std::size_t pipe = 0; pipe < m_header.rxAddr->size(); ++pipe)
                checkBytes((*m_header.rxAddr)[pipe], fmt::format("RX_ADDR_P{}", pipe));
        }
        // A header cut off after its addresses still reads up to there: what follows is missing.
        if (!m_header.defines.contains("ZR540_INIT_COUNT"))
            problem(0, "INIT_COUNT", "ZR540_INIT_COUNT is missing");
        if (!m_header.initTable && missing("zr540_init_table"))
            problem(0, "zr540_init_table", "zr540_init_table is missing");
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
                        fmt::format("pipes 1 to 5 share Addr[39:8], but pipe {} has {} where pipe 1 has {}", pipe,
                                    bytesText(rx[pipe]).substr(0, 11), bytesText(rx[1]).substr(0, 11)));
            editor.pipeBytes[pipe - 1] = hexText(static_cast<int>(rx[pipe][4].value));
        }
        editor.selectedPipes = decodedSelection(pipes, multiPipe);
        if ((pipes & 1) == 0)
            problem(lineOf("EN_RXADDR"), "EN_RXADDR", "bit 0 is clear, but pipe 0 always listens");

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
        if (const auto it = m_comments.find(kSeedSettingLabel); it != m_comments.end()) {
            if (const auto byte = leadingByteOf(it->second.value))
                return hexText(*byte);
            problem(it->second.line, "WHITE_INIT",
                    fmt::format("the comment block's {} is \"{}\", not a byte such as 0x7F", kSeedSettingLabel,
                                it->second.value));
            return {};
        }
        warning(lineOf("WHITE_INIT"), "WHITE_INIT",
                fmt::format("chip mode K3M always whitens with the seed 0x{:02X}, so the header does not tell "
                            "the configuration's own seed; whiteInit keeps \"{}\" of the first preset",
                            config::kWhiteningSeed, preset.text(key::whiteInit)));
        return preset.text(key::whiteInit);
    }

    // EN_RXADDR tells multi-pipe reception when one of pipes 1 to 5 listens; when none does,
    // the comment block tells whether it is off or on with none selected.
    bool decodedMultiPipe(int pipes, const config::ChipConfig& preset)
    {
        if (pipes & 0x3E) // pipes 1 to 5
            return true;
        if (const auto it = m_comments.find("Multi-pipe"); it != m_comments.end()) {
            if (const auto value = optionValueOf(config::enableOptions, it->second.value))
                return *value != 0;
            problem(it->second.line, "EN_RXADDR",
                    fmt::format("the comment block's Multi-pipe is \"{}\", neither enable nor disable",
                                it->second.value));
            return false;
        }
        const int kept = preset.numberOr(key::enMultiPipe, 0);
        warning(lineOf("EN_RXADDR"), "EN_RXADDR",
                fmt::format("no comment block tells whether multi-pipe reception is on; enMultiPipe keeps {} of "
                            "the first preset",
                            kept));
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
        if (const auto it = m_comments.find(kPipesSelectedLabel); it != m_comments.end()) {
            if (const auto named = selectionOf(it->second.value))
                return *named;
            problem(it->second.line, "EN_RXADDR",
                    fmt::format("the comment block's {} is \"{}\", neither \"none\" nor pipe numbers 1 to 5",
                                kPipesSelectedLabel, it->second.value));
            return selected;
        }
        warning(lineOf("EN_RXADDR"), "EN_RXADDR",
                "multi-pipe reception is off, so the header does not tell which of pipes 1 to 5 the address "
                "editor had selected; all five are, as in the first preset");
        return selected;
    }

    int decodedSpiClock(const config::ChipConfig& preset)
    {
        if (const auto it = m_header.defines.find(kSpiClockDefine); it != m_header.defines.end()) {
            const HeaderNumber& hz = it->second;
            if (hz.value % kHertzPerMegahertz == 0 && hz.value / kHertzPerMegahertz <= 1000)
                return static_cast<int>(hz.value / kHertzPerMegahertz);
            problem(hz.line, "CFG_SPI_CLOCK_HZ", fmt::format("{} Hz is not a whole number of MHz", hz.value));
            return 0;
        }
        if (const auto it = m_comments.find("SPI clock"); it != m_comments.end()) {
            if (const auto value = optionValueOf(config::spiClkOptions, it->second.value))
                return *value;
        }
        const int kept = preset.numberOr(key::spiClk, 1);
        warning(0, "CFG_SPI_CLOCK_HZ",
                fmt::format("{} is missing and no comment block names the SPI clock; spiClk keeps {} of the first "
                            "preset",
                            kSpiClockDefine, kept));
        return kept;
    }

    // The request parser's "field: reason" lines, each placed at the register it came from.
    void outOfBounds(const std::string& lines)
    {
        std::size_t start = 0;
        while (start < lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos)
                end = lines.size();
            const std::string_view line = std::string_view(lines).substr(start, end - start);
            const std::string_view field = line.substr(0, std::min(line.find(':'), line.find('[')));
            const std::string_view reg = registerOfField(field);
            problem(lineOf(reg), reg.empty() ? std::string_view("register") : reg, std::string(line));
            start = end + 1;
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
                problem(lineOf(w.name), w.name, fmt::format("0x{:02X} sets reserved bits 0x{:02X}", found, reserved));
            else
                problem(lineOf(w.name), w.name,
                        fmt::format("0x{:02X} disagrees with the rest of the header, which gives 0x{:02X}", found,
                                    w.value));
        }

        const std::string written = writeHeader(settings);
        const auto expected = readHeaderRegisters(written);
        if (!expected)
            return; // the writer's own text always reads
        for (const auto& [name, number] : m_header.defines) {
            const auto it = expected->defines.find(name);
            if (it == expected->defines.end()) {
                problem(number.line, shownDefine(name),
                        fmt::format("the tool writes no {}: names of the ZR540_VAL_, ZR540_CFG_, ZR540_REG_, "
                                    "ZR540_STATUS_ and ZR540_CMD_ families are the tool's; give a define of your "
                                    "own another name",
                                    name));
                continue;
            }
            if (it->second.value == number.value || name.starts_with(kValuePrefix))
                continue;
            problem(number.line, std::string_view(name).substr(6),
                    fmt::format("{} disagrees with the registers, which give {}", numberText(name, number.value), numberText(name, it->second.value)));
        }
        for (const auto& [name, number] : expected->defines) {
            if (name.starts_with(kConfigPrefix) && !m_header.defines.contains(name) && name != kSpiClockDefine)
                warning(0, std::string_view(name).substr(6),
                        fmt::format("{} is missing; the registers give {}", name, number.value));
        }
        if (expected->initTable && m_header.initTable) {
            for (const InitEntryDifference& d : initEntryDifferences(*expected->initTable, m_header))
                problem(d.line, d.name, initEntryReason(d, "the configuration"));
        }

        const auto wanted = commentValuesOf(expected->configurationLines);
        for (const CommentTopic& topic : kCommentTopics) {
            const auto found = m_comments.find(topic.label);
            const auto given = wanted.find(topic.label);
            if (found == m_comments.end() || given == wanted.end() || sameWords(found->second.value, given->second.value))
                continue;
            std::string holders;
            for (const std::string_view reg : topic.regs) {
                const int line = lineOf(reg);
                holders += fmt::format("{}{}{}", holders.empty() ? "" : " and ", holderOf(reg),
                                       line > 0 ? fmt::format(" (line {})", line) : std::string());
            }
            warning(found->second.line, *topic.regs.begin(),
                    fmt::format("the comment block is out of date: it says {} \"{}\", but {} give{} \"{}\"; the "
                                "registers are taken",
                                topic.label, found->second.value, holders, topic.regs.size() == 1 ? "s" : "",
                                given->second.value));
        }
        for (const auto& [name, line] : m_header.ownDefines)
            warning(line, std::string_view(name).substr(6),
                    fmt::format("{} is the header's own define, not the tool's: the configuration does not keep it, "
                                "and a header written from it will not have it",
                                name));
    }

    const HeaderRegisters& m_header;
    std::map<std::string_view, CommentValue> m_comments;
    std::map<std::string_view, int> m_values;
    std::vector<FileProblem> m_problems;
    std::vector<FileProblem> m_warnings;
};

// A header refused: the file's name with each problem.
std::unexpected<config::ConfigFileError> refused(std::string_view fileName, std::vector<FileProblem> problems)
{
    return std::unexpected(config::ConfigFileError {std::string(fileName), std::move(problems)});
}

// Both headers read for a comparison: what the configuration writes and the header at hand,
// which must be whole.
struct ComparedHeaders {
    HeaderRegisters expected;
    HeaderRegisters found;
};

std::expected<ComparedHeaders, config::ConfigFileError>
readComparedHeaders(std::string_view expectedHeader, std::string_view header, std::string_view fileName)
{
    auto expected = readHeaderRegisters(expectedHeader);
    if (!expected)
        return refused(fileName, expected.error());
    auto found = readHeaderRegisters(header);
    if (!found)
        return refused(fileName, found.error());
    if (!found->cutOff.empty())
        return refused(fileName, found->cutOff);
    return ComparedHeaders {std::move(*expected), std::move(*found)};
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
        return refused(fileName, {{"", "defines no ZR540_VAL_ register values: not a ZR540 register header"}});
    Importer importer(*header);
    auto document = importer.run();
    if (!document)
        return refused(fileName, std::move(importer.problems()));
    return config::OpenedConfig {std::move(*document), std::move(importer.warnings())};
}

std::expected<std::vector<RegisterDifference>, config::ConfigFileError>
registerDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName)
{
    const auto headers = readComparedHeaders(expectedHeader, header, fileName);
    if (!headers)
        return std::unexpected(headers.error());
    const HeaderRegisters* expected = &headers->expected;
    const HeaderRegisters* found = &headers->found;

    struct Ordered {
        int line;
        RegisterDifference difference;
    };
    std::vector<Ordered> differences;
    for (const auto& [name, number] : expected->defines) {
        const auto it = found->defines.find(name);
        if (it == found->defines.end())
            differences.push_back({number.line, {shownDefine(name), numberText(name, number.value), "", 0}});
        else if (it->second.value != number.value)
            differences.push_back({number.line,
                                   {shownDefine(name), numberText(name, number.value),
                                    numberText(name, it->second.value), it->second.line}});
    }
    for (const auto& [name, number] : found->defines) {
        if (!expected->defines.contains(name))
            differences.push_back({std::numeric_limits<int>::max(),
                                   {shownDefine(name), "", numberText(name, number.value), number.line}});
    }
    const auto compareAddress = [&](std::string name, const std::optional<HeaderAddress>& want,
                                    const std::optional<HeaderAddress>& have, int wantLine, int haveLine) {
        if (!want)
            return;
        if (!have)
            differences.push_back({wantLine, {std::move(name), bytesText(*want), "", 0}});
        else if (!std::ranges::equal(*want, *have, {}, &HeaderNumber::value, &HeaderNumber::value))
            differences.push_back({wantLine, {std::move(name), bytesText(*want), bytesText(*have), (*have)[0].line}});
    };
    compareAddress("TX_ADDR", expected->txAddr, found->txAddr, expected->txAddrLine, found->txAddrLine);
    for (std::size_t pipe = 0; pipe < 6; ++pipe) {
        const auto pipeOf = [&](const HeaderRegisters& h) {
            return h.rxAddr ? std::optional((*h.rxAddr)[pipe]) : std::nullopt;
        };
        compareAddress(fmt::format("RX_ADDR_P{}", pipe), pipeOf(*expected), pipeOf(*found),
                       expected->rxAddr ? (*expected->rxAddr)[pipe][0].line : 0, found->rxAddrLine);
    }
    std::ranges::stable_sort(differences, {}, &Ordered::line);
    std::vector<RegisterDifference> result;
    for (auto& d : differences)
        result.push_back(std::move(d.difference));
    return result;
}

std::expected<std::vector<InitEntryDifference>, config::ConfigFileError>
initTableDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName)
{
    const auto headers = readComparedHeaders(expectedHeader, header, fileName);
    if (!headers)
        return std::unexpected(headers.error());
    const HeaderRegisters* expected = &headers->expected;
    const HeaderRegisters* found = &headers->found;
    if (!found->initTable)
        return refused(fileName, {{"zr540_init_table", "zr540_init_table is missing"}});
    if (!expected->initTable)
        return std::vector<InitEntryDifference> {};
    return initEntryDifferences(*expected->initTable, *found);
}

std::string initEntryReason(const InitEntryDifference& d, std::string_view writer)
{
    switch (d.change) {
    case InitEntryChange::Moved:
        return fmt::format("{} is entry {} of zr540_init_table, where {} writes it as entry {} of {}", d.found,
                           d.foundEntry, writer, d.expectedEntry, d.entries);
    case InitEntryChange::Value:
        return fmt::format("entry {} of zr540_init_table is {}, where {} writes {}", d.foundEntry, d.found, writer,
                           d.expected);
    case InitEntryChange::Missing:
        return fmt::format("zr540_init_table lacks {}, entry {} of the {} that {} writes", d.expected,
                           d.expectedEntry, d.entries, writer);
    case InitEntryChange::Extra:
        if (const RegisterInfo* reg = findRegister(d.name); reg && isValueRegister(*reg))
            return fmt::format("entry {} of zr540_init_table, {}, writes {} a second time, which {} does not",
                               d.foundEntry, d.found, d.name, writer);
        return fmt::format("entry {} of zr540_init_table, {}, is none of the {} that {} writes", d.foundEntry,
                           d.found, d.entries, writer);
    }
    return {};
}

} // namespace zr::generator
