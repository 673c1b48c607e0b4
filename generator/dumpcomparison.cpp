/*
 * Splits register values into bit fields, compares a dump with the registers a configuration
 * gives, and turns a dump back into a configuration. All three walk the register table and read a
 * field through the same two steps: cut out its bits, then convert them to that field's share of
 * its source setting. The import decodes the dump over a copy of the first preset, has the request
 * parser check the result, and then runs the comparison on it, so a dump is accepted only when its
 * configuration gives back the same register bits.
 */
#include "generator/dumpcomparison.h"

#include "config/editormodel.h"
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "generator/registermap.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>

namespace zr::generator {

namespace {

using config::FieldKey;
using config::ProblemId;
using config::problemOf;
namespace key = config::key;

std::uint64_t bitsOf(const BitField& field, std::uint64_t value)
{
    // The shift binds tighter than the mask. A field with low 1 and width 5 in 0x3F gives 0x3F >>
    // 1 = 0x1F, masked with 0x1F, so 31. The width must stay below 64 for the mask to be defined.
    return value >> field.low & ((1ULL << field.width()) - 1);
}

int shareOf(const BitField& field, std::uint64_t bits)
{
    // Without a conversion the bits are themselves the setting's value.
    const int value = static_cast<int>(bits);
    return field.sourceShareOf ? field.sourceShareOf(value) : value;
}

// What a configuration field's value means: its option's label, its unit, or a hex text's
// byte; empty where it is only the number.
std::string describe(FieldKey key, int value)
{
    const config::FieldDescriptor& field = config::descriptorOf(key);
    // A value that matches no option falls through, so it still gets its hex form or unit instead
    // of an empty label.
    if (!field.options.empty()) {
        if (std::string label = config::labelOf(field.options, value); !label.empty())
            return label;
    }
    if (field.kind == config::FieldKind::HexText)
        return fmt::format("0x{:02X}", value);
    if (!field.unit.empty())
        return fmt::format("{} {}", value, field.unit);
    return {};
}

// The source field's value summed over every register that feeds it, where `valueOf` gives
// each; nothing when one of them is not given.
std::optional<int> wholeOf(FieldKey source, const std::function<std::optional<std::uint64_t>(const RegisterInfo&)>& valueOf)
{
    // A setting spread over registers is the sum of its shares: 244 from one and 256 from another
    // make 500. One missing register makes the sum meaningless, so the result is then empty rather
    // than partial.
    int whole = 0;
    for (const RegisterInfo& reg : registerTable()) {
        if (!reg.configured)
            continue;
        for (const BitField& field : reg.fields) {
            // A field without a source compares unequal here, so reserved bits never enter the
            // sum.
            if (fieldReadFrom(field) != source)
                continue;
            const auto value = valueOf(reg);
            if (!value)
                return std::nullopt;
            whole += shareOf(field, bitsOf(field, *value));
        }
    }
    return whole;
}

std::string sourceOf(const BitField& field)
{
    std::string source;
    for (const FieldKey key : field.sources)
        source += (source.empty() ? "" : ", ") + sourceCaptionOf(key);
    return source;
}

// The value as its field shows it: a byte of an address, or of a hex text, in hex; the rest as numbers.
std::string shownValue(const RegisterInfo& reg, const BitField& field, std::uint64_t value)
{
    const bool hexText = field.sources.size() == 1
                         && config::descriptorOf(field.sources.front()).kind == config::FieldKind::HexText;
    if (reg.size > 1 || hexText)
        return fmt::format("0x{:02X}", value);
    return fmt::format("{}", value);
}

} // namespace

std::vector<DumpField> dumpFieldsOf(const RegisterInfo& reg, std::uint64_t value)
{
    // The results point into `reg.fields`, so `reg` must outlive them.
    std::vector<DumpField> fields;
    for (const BitField& field : reg.fields) {
        const std::uint64_t bits = bitsOf(field, value);
        std::string meaning;
        if (const auto source = fieldReadFrom(field))
            meaning = describe(*source, shareOf(field, bits));
        fields.push_back({&field, bits, sourceOf(field), std::move(meaning)});
    }
    return fields;
}

std::string DumpComparison::summary() const
{
    std::string text = differing == 0 ? std::string("no register differs")
                                      : fmt::format("{} register{} differ{} in {} bit field{}", differing,
                                                    differing == 1 ? "" : "s", differing == 1 ? "s" : "",
                                                    differingFields, differingFields == 1 ? "" : "s");
    text += fmt::format(", {} agree{}", agreeing, agreeing == 1 ? "s" : "");
    if (notInDump > 0)
        text += fmt::format(", {} {} not in the dump", notInDump, notInDump == 1 ? "is" : "are");
    return text;
}

DumpComparison compareDump(const RegisterDump& dump, const RadioSettings& settings)
{
    DumpComparison comparison;
    // The two lookups let wholeOf() sum a setting once from the configuration and once from the
    // dump.
    const auto configuredOf = [&](const RegisterInfo& reg) -> std::optional<std::uint64_t> {
        return registerValueOf(reg, settings);
    };
    const auto chipOf = [&](const RegisterInfo& reg) -> std::optional<std::uint64_t> {
        const DumpedRegister* dumped = dump.find(reg);
        return dumped ? std::optional(dumped->value) : std::nullopt;
    };
    for (const RegisterInfo& reg : registerTable()) {
        const DumpedRegister* dumped = dump.find(reg);
        // A register the chip changes at run time has no configured value to hold it against, so
        // it is listed if dumped and left out of the counts.
        if (!reg.configured) {
            if (dumped)
                comparison.registers.push_back({&reg, DumpState::NotCompared, std::nullopt, dumped->value, dumped->line, {}});
            continue;
        }
        // The row starts as missing from the dump; the chip's value, the line and the final state
        // are filled in only once the dump is known to hold the register.
        DumpRegisterComparison row {&reg, DumpState::NotInDump, registerValueOf(reg, settings), std::nullopt, 0, {}};
        if (!dumped) {
            ++comparison.notInDump;
            comparison.registers.push_back(std::move(row));
            continue;
        }
        row.chip = dumped->value;
        row.line = dumped->line;
        for (const BitField& field : reg.fields) {
            const std::uint64_t want = bitsOf(field, *row.configured);
            const std::uint64_t have = bitsOf(field, dumped->value);
            if (want == have)
                continue;
            config::Problem reading;
            if (field.isReserved()) {
                const ProblemId said = field.width() == 1 ? ProblemId::DumpReservedBitSays : ProblemId::DumpReservedBitsSay;
                reading = problemOf(said, field.bitsText(), have);
            } else if (const auto source = fieldReadFrom(field)) {
                // One register's share of a split setting says little alone, so the message gives
                // the whole setting. When the dump lacks one of its registers, only this field's
                // share can be told.
                const auto chipWhole = wholeOf(*source, chipOf);
                const int chipValue = chipWhole ? *chipWhole : shareOf(field, have);
                const int configuredValue = *wholeOf(*source, configuredOf);
                const std::string chipMeaning = describe(*source, chipValue);
                const std::string configuredMeaning = describe(*source, configuredValue);
                const bool hex = config::descriptorOf(*source).kind == config::FieldKind::HexText;
                const std::string says =
                    configuredMeaning.empty() ? fmt::format("{}", configuredValue) : configuredMeaning;
                // For hex text the meaning would only repeat the shown value, so the shorter
                // message is used.
                reading = chipMeaning.empty() || hex
                              ? problemOf(ProblemId::DumpValueSays, field.name, shownValue(reg, field, have), says)
                              : problemOf(ProblemId::DumpMeaningSays, field.name, shownValue(reg, field, have),
                                          chipMeaning, says);
            } else {
                reading = problemOf(ProblemId::DumpValueSays, field.name, shownValue(reg, field, have),
                                    shownValue(reg, field, want));
            }
            // Worded first, because `reading` is moved into the row below.
            std::string meaning = config::describe(reading);
            row.fields.push_back({&field, fmt::format("{}.{}", reg.name, field.name), want, have, sourceOf(field),
                                  std::move(meaning), std::move(reading)});
        }
        if (row.fields.empty()) {
            row.state = DumpState::Agrees;
            ++comparison.agreeing;
        } else {
            row.state = DumpState::Differs;
            ++comparison.differing;
            comparison.differingFields += static_cast<int>(row.fields.size());
        }
        comparison.registers.push_back(std::move(row));
    }
    return comparison;
}

namespace {

// The record and the address editor that the first preset gives, which the import writes over.
const config::ConfigDocument& firstPreset()
{
    // decoded() works on a copy, so each import starts from the same unchanged preset.
    static const config::ConfigDocument document = config::presetDocument(0);
    return document;
}

std::string hexText(std::uint64_t byte)
{
    return fmt::format("{:02X}", byte);
}

// Byte `i` of an address register, Addr[39:32] first.
std::uint64_t addressByte(std::uint64_t value, std::size_t i)
{
    // Byte 0 is shifted down by 32 bits and byte 4 by none: 0xC2C2C2C2C3 gives C3 for `i` = 4. `i`
    // must not exceed 4, as the unsigned subtraction would wrap.
    return value >> (8 * (4 - i)) & 0xFF;
}

// Serves one import: run() collects problems and warnings in the members, and importDump() takes
// them afterwards. Any problem means no document. It keeps a reference, so the dump must outlive
// it.
class DumpImporter {
public:
    explicit DumpImporter(const RegisterDump& dump) : m_dump(dump) {}

    std::optional<config::ConfigDocument> run()
    {
        // Completeness comes first because decoded() dereferences register lookups without
        // checking them. All missing names go into one problem, which has no line to point at.
        std::string missing;
        for (const RegisterInfo& reg : registerTable()) {
            if (reg.configured && !m_dump.find(reg))
                missing += fmt::format("{}{}", missing.empty() ? "" : ", ", reg.name);
        }
        if (!missing.empty())
            m_problems.push_back({0, {}, problemOf(ProblemId::DumpLacksRegisters, missing)});
        if (!m_problems.empty())
            return std::nullopt;
        config::ConfigDocument document = decoded();
        if (!m_problems.empty())
            return std::nullopt;
        // Catches decoded values outside their field's bounds; the comparison after it needs the
        // parsed settings.
        const auto settings = readGenerationRequest(config::generationRequestOf(document));
        if (!settings) {
            outOfBounds(settings.error());
            return std::nullopt;
        }
        // What the configuration writes must be what the chip holds: the rest is a reserved
        // bit or a value no field forms.
        for (const DumpRegisterComparison& row : compareDump(m_dump, *settings).registers) {
            // Only a register present in the dump can have differing fields, so `row.chip` is set
            // here. Its hex text is padded to two digits per byte, so 0x0F in a one-byte register
            // reads "0F".
            for (const DumpFieldDifference& d : row.fields)
                problem(row.info->name,
                        config::withParts(problemOf(ProblemId::DumpNoConfiguredValue,
                                                    fmt::format("{:0{}X}", *row.chip, row.info->size * 2)),
                                          {d.reading}));
        }
        if (!m_problems.empty())
            return std::nullopt;
        return document;
    }

    std::vector<DumpProblem> m_problems;
    std::vector<DumpProblem> m_warnings;

private:
    DumpProblem placed(std::string_view reg, config::Problem reason) const
    {
        const RegisterInfo* info = findRegister(reg);
        const DumpedRegister* dumped = info ? m_dump.find(*info) : nullptr;
        return {dumped ? dumped->line : 0, std::string(reg), std::move(reason)};
    }

    void problem(std::string_view reg, config::Problem reason) { m_problems.push_back(placed(reg, std::move(reason))); }
    void warning(std::string_view reg, config::Problem reason) { m_warnings.push_back(placed(reg, std::move(reason))); }

    // Works only for a register known to the table and present in the dump, which run() has
    // checked for the configured ones.
    std::uint64_t valueOf(std::string_view reg) const { return m_dump.find(*findRegister(reg))->value; }

    config::ConfigDocument decoded()
    {
        config::ConfigDocument document = firstPreset();
        config::ChipConfig& record = document.config;
        const config::ChipConfig& preset = firstPreset().config;

        // Shares are added up per setting before anything is stored, since a setting can come from
        // two registers. Wider registers hold addresses and are taken apart byte by byte further
        // down.
        std::map<std::string_view, int> fields;
        for (const RegisterInfo& reg : registerTable()) {
            if (!reg.configured || reg.size != 1)
                continue;
            for (const BitField& bits : reg.fields) {
                if (const auto field = fieldReadFrom(bits))
                    fields[field->name()] += shareOf(bits, bitsOf(bits, m_dump.find(reg)->value));
            }
        }
        for (const auto& [name, value] : fields) {
            if (config::findField(name)->kind == config::FieldKind::HexText)
                record.setNamed(name, hexText(static_cast<std::uint64_t>(value)));
            else
                record.setNamed(name, value);
        }
        // In this chip mode the register does not tell the seed field, so the value the loop above
        // may have stored is replaced by the preset's.
        if (fields[key::chipMode.name()] == 0) {
            warning("WHITE_INIT", problemOf(ProblemId::DumpSeedKeptFromPreset,
                                            fmt::format("{:02X}", config::kWhiteningSeed), preset.text(key::whiteInit)));
            record.set(key::whiteInit, preset.text(key::whiteInit));
        }

        const auto pipes = static_cast<int>(valueOf("EN_RXADDR"));
        bool multiPipe = (pipes & 0x3E) != 0; // pipes 1 to 5
        // Pipe 0 alone (0x01) fits multi-pipe on or off, so the preset decides and a warning says
        // so; 0x03 has pipe 1 listening and proves it on.
        if (!multiPipe) {
            multiPipe = preset.numberOr(key::enMultiPipe, 0) != 0;
            warning("EN_RXADDR", problemOf(ProblemId::DumpMultiPipeKeptFromPreset, multiPipe ? 1 : 0));
        }
        record.set(key::enMultiPipe, multiPipe ? 1 : 0);
        const int spiClk = preset.numberOr(key::spiClk, 1);
        warning("SPI clock", problemOf(ProblemId::DumpSpiClockKeptFromPreset, spiClk));
        // Stored explicitly so that the record holds the very number the warning names, even where
        // the fallback of 1 was used.
        record.set(key::spiClk, spiClk);

        const std::uint64_t tx = valueOf("TX_ADDR");
        const std::uint64_t rx0 = valueOf("RX_ADDR_P0");
        for (std::size_t i = 0; i < 5; ++i) {
            record.set(key::txAddrBytes[i], hexText(addressByte(tx, i)));
            record.set(key::rxAddrBytes[i], hexText(addressByte(rx0, i)));
        }
        config::AddressEditorState& editor = document.addressEditor;
        // Pipe 1 supplies the shared bytes, and the loop below holds each pipe's upper four bytes
        // against it. With pipe 1 at 0xC2C2C2C2C1, 0xC2C2C2C2C3 passes and leaves C3 as the pipe's
        // own byte; any other upper part is a problem, as the editor has one shared set.
        const std::uint64_t rx1 = valueOf("RX_ADDR_P1");
        for (std::size_t i = 0; i < editor.sharedBytes.size(); ++i)
            editor.sharedBytes[i] = hexText(addressByte(rx1, i));
        for (std::size_t pipe = 1; pipe < 6; ++pipe) {
            const std::string name = fmt::format("RX_ADDR_P{}", pipe);
            const std::uint64_t rx = valueOf(name);
            if (rx >> 8 != rx1 >> 8)
                problem(name, problemOf(ProblemId::PipesShareAddress, pipe, fmt::format("0x{:08X}", rx >> 8),
                                        fmt::format("0x{:08X}", rx1 >> 8)));
            editor.pipeBytes[pipe - 1] = hexText(addressByte(rx, 4));
            // With multi-pipe off all five pipes are marked selected. Otherwise the register's bit
            // decides: 0x05 selects pipe 2 and leaves pipe 1 out.
            editor.selectedPipes[pipe - 1] = !multiPipe || (pipes >> pipe & 1) != 0;
        }
        if (!multiPipe)
            warning("EN_RXADDR", problemOf(ProblemId::DumpSelectionKeptFromPreset));
        if ((pipes & 1) == 0)
            problem("EN_RXADDR", problemOf(ProblemId::PipeZeroAlwaysListens));

        // Both addresses are rebuilt from the bytes and pipes set above, so this must follow them;
        // earlier, they would still carry preset values.
        record.set(key::txAddr, config::rebuiltTxAddr(record));
        record.set(key::rxAddr, config::rebuiltRxAddr(record, config::pipeEntriesOf(editor)));
        // A preset's row marker and display texts describe the preset, not this dump.
        record.eraseNamed(key::isDef.name());
        for (const config::FieldDescriptor& field : config::fieldTable()) {
            if (field.displayKey)
                record.eraseNamed(field.displayKey->name());
        }
        return document;
    }

    // The request parser's problems, each placed at the register its field came from.
    void outOfBounds(const RequestProblems& found)
    {
        for (const config::FileProblem& p : found) {
            // An index is cut off, so "name[2]" is looked up as "name"; without a bracket the
            // whole text is kept.
            const std::string_view field = std::string_view(p.field).substr(0, p.field.find('['));
            // Doubles as the mark for "none found yet": the first register in table order fed by
            // the field replaces it, and later matches are ignored.
            std::string_view reg = "register";
            for (const RegisterInfo& info : registerTable()) {
                for (const BitField& bits : info.fields) {
                    if (reg == "register" && std::ranges::any_of(bits.sources, [&](FieldKey k) { return k == field; }))
                        reg = info.name;
                }
            }
            problem(reg, config::withParts(problemOf(ProblemId::RequestField, p.field), {p.reason}));
        }
    }

    const RegisterDump& m_dump;
};

} // namespace

std::expected<ImportedDump, DumpError> importDump(const RegisterDump& dump, std::string_view fileName)
{
    DumpImporter importer(dump);
    auto document = importer.run();
    if (!document)
        return std::unexpected(DumpError {std::string(fileName), std::move(importer.m_problems)});
    // The reader's warnings come first, then the import's. A refused dump returns its problems
    // alone.
    std::vector<DumpProblem> warnings = dump.warnings;
    warnings.insert(warnings.end(), importer.m_warnings.begin(), importer.m_warnings.end());
    return ImportedDump {std::move(*document), std::move(warnings)};
}

} // namespace zr::generator
