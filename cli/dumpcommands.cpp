/*
 * Compares a register dump with a configuration, decodes it alone, or turns it into a
 * configuration file. Each command gets the dump from readDump and ends at the first failure
 * through reported, which prints the message and yields the exit code. Warnings, differences and
 * the verdict go to console.err, while decoded registers go to console.out and so can be piped on
 * without them. Files are opened by the path as given; messages use a copy of it made valid UTF-8.
 */
#include "cli/dumpcommands.h"

#include "base/utf8.h"
#include "cli/exitstatus.h"
#include "cli/fileinput.h"
#include "cli/generation.h"
#include "cli/modenotes.h"
#include "cli/namedoutput.h"
#include "config/configfile.h"
#include "config/generationrequest.h"
#include "generator/dumpcomparison.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zr::cli {

namespace {

// kMaxInputBytes is declared as the most any input holds, so a dump limit raised above it stops
// the build here.
static_assert(kMaxInputBytes >= generator::kMaxDumpBytes);

int reported(Console& console, const Failure& failure)
{
    console.err << failure.message << '\n';
    return failure.code;
}

// A read failure keeps its own exit code; a dump that does not parse becomes invalid input.
Outcome<generator::RegisterDump> readDump(const std::string& path)
{
    // Up to one byte more than the limit comes back, so an oversized dump still reaches
    // readRegisterDump, which refuses it by its size.
    const auto text = readBytes(path, generator::kMaxDumpBytes);
    if (!text)
        return std::unexpected(text.error());
    auto dump = generator::readRegisterDump(*text, zr::toValidUtf8(path));
    if (!dump)
        return fail(kInvalidInput, dump.error().text());
    // Moved out of its wrapper, so that the register list is not copied into the Outcome.
    return std::move(*dump);
}

void warn(Console& console, std::string_view dumpName, const std::vector<generator::DumpProblem>& warnings)
{
    // The check keeps a dump without warnings from leaving an empty line on stderr.
    if (!warnings.empty())
        console.err << generator::dumpProblemLines(dumpName, warnings) << '\n';
}

// "board.txt: line 2: RF_CH.CH (Channel): CH = 48, 2448 MHz; the configuration says 2402 MHz"
std::string differenceLine(std::string_view dumpName, const generator::DumpRegisterComparison& row,
                           const generator::DumpFieldDifference& d)
{
    return fmt::format("{}: line {}: {}{}: {}", dumpName, row.line, d.name,
                       d.source.empty() ? std::string() : fmt::format(" ({})", d.source), d.meaning);
}

// A DecodedRegister without fields is enough to borrow hexText, so a value looks the same here as
// in the decoded listings.
std::string hexOf(const generator::RegisterInfo& reg, std::uint64_t value)
{
    return generator::DecodedRegister {&reg, reg.name, reg.address, value, {}}.hexText();
}

} // namespace

// The configuration is opened and parsed before the dump is read, so when both are bad only the
// configuration's problems are told.
int runCheckDump(Console& console, const std::string& file, const std::string& dumpPath)
{
    const std::string fileName = zr::toValidUtf8(file);
    const std::string dumpName = zr::toValidUtf8(dumpPath);
    const auto document = openConfigFile(console, file);
    if (!document)
        return reported(console, document.error());
    console.err << modeNoteLines(*document, fileName);
    const std::string request = config::generationRequestOf(*document);
    const auto settings = generator::parseGenerationRequest(request);
    // The parser's own error is dropped: requestProblems goes through the same request again and
    // gives lines that carry the file name.
    if (!settings)
        return reported(console, {kInvalidInput, requestProblems(request, fileName)});
    const auto dump = readDump(dumpPath);
    if (!dump)
        return reported(console, dump.error());
    warn(console, dumpName, dump->warnings);

    const generator::DumpComparison comparison = generator::compareDump(*dump, *settings);
    // The rows are walked twice so that all differing fields come first and the registers left out
    // of the comparison follow as a group.
    for (const generator::DumpRegisterComparison& row : comparison.registers) {
        for (const generator::DumpFieldDifference& d : row.fields)
            console.err << differenceLine(dumpName, row, d) << '\n';
    }
    for (const generator::DumpRegisterComparison& row : comparison.registers) {
        // Such a row must have both `info` and `configured` set, as both are dereferenced here.
        if (row.state == generator::DumpState::NotInDump)
            console.err << fmt::format("{}: {}: not in the dump, not compared; {} writes {}\n", dumpName,
                                       row.info->name, fileName, hexOf(*row.info, *row.configured));
    }
    console.err << fmt::format("{}: {} {}: {}\n", dumpName, comparison.differing > 0 ? "differs from" : "agrees with",
                               fileName, comparison.summary());
    // Only `differing` decides the exit code; the loop over absent registers has no say in it.
    return comparison.differing > 0 ? kInvalidInput : kDone;
}

int runExplainDump(Console& console, const std::string& dumpPath, bool json)
{
    const std::string dumpName = zr::toValidUtf8(dumpPath);
    const auto dump = readDump(dumpPath);
    if (!dump)
        return reported(console, dump.error());
    warn(console, dumpName, dump->warnings);
    std::vector<std::string> missing;
    // Only registers a configuration sets count as missing; one set at run time may be absent
    // without a word.
    for (const generator::RegisterInfo& reg : generator::registerTable()) {
        if (reg.configured && !dump->find(reg))
            missing.push_back(std::string(reg.name));
    }

    if (json) {
        auto registers = nlohmann::ordered_json::array();
        for (const generator::DumpedRegister& r : dump->registers) {
            auto fields = nlohmann::ordered_json::array();
            for (const generator::DumpField& f : generator::dumpFieldsOf(*r.info, r.value))
                fields.push_back({{"name", f.field->name}, {"bits", f.field->bitsText()}, {"value", f.value},
                                  {"source", f.source}, {"meaning", f.meaning}});
            registers.push_back({{"name", r.info->name}, {"address", fmt::format("0x{:02X}", r.info->address)},
                                 {"value", hexOf(*r.info, r.value)}, {"line", r.line},
                                 {"compared", r.info->configured}, {"fields", std::move(fields)}});
        }
        // With nothing missing, "notInDump" is still there as an empty array, whereas the text
        // form drops its line.
        const nlohmann::ordered_json out {{"registers", std::move(registers)}, {"notInDump", missing}};
        console.out << out.dump(2) << '\n';
        return kDone;
    }
    std::string text;
    for (const generator::DumpedRegister& r : dump->registers) {
        // The field list stays empty because only hexText and binaryText are used; the fields come
        // from dumpFieldsOf below.
        const generator::DecodedRegister shown {r.info, r.info->name, r.info->address, r.value, {}};
        text += fmt::format("{:<13} 0x{:02X}  {:<12}  {}{}\n", r.info->name, r.info->address, shown.hexText(),
                            shown.binaryText(), r.info->configured ? "" : "  (set at run time, not compared)");
        for (const generator::DumpField& f : generator::dumpFieldsOf(*r.info, r.value)) {
            const std::string line = fmt::format("    {:<5}  {} = {}", f.field->bitsText(), f.field->name, f.value);
            // A line without a source is not padded, which avoids trailing spaces.
            if (f.source.empty())
                text += line + '\n';
            else
                text += fmt::format("{:<32}  ({}{})\n", line, f.source, f.meaning.empty() ? "" : ": " + f.meaning);
        }
    }
    if (!missing.empty())
        text += fmt::format("not in the dump: {}\n", fmt::join(missing, ", "));
    console.out << text;
    return kDone;
}

// The output is written last, so a dump that fails to parse or import never reaches
// writeNamedOutput.
int runImportDump(Console& console, const std::string& dumpPath, const std::string& output)
{
    const std::string dumpName = zr::toValidUtf8(dumpPath);
    const auto dump = readDump(dumpPath);
    if (!dump)
        return reported(console, dump.error());
    const auto imported = generator::importDump(*dump, dumpName);
    if (!imported)
        return reported(console, {kInvalidInput, imported.error().text()});
    // These are the warnings importDump returns, where the other two commands print those of the
    // dump itself.
    warn(console, dumpName, imported->warnings);
    if (auto written = writeNamedOutput(output, config::writeConfigFile(imported->document), console.out); !written)
        return reported(console, written.error());
    return kDone;
}

} // namespace zr::cli
