/*
 * Turns a register header back into a configuration file, or checks a header against what a
 * configuration generates now. The check builds the expected header, compares register values and
 * init table entries separately, then lists both kinds of difference ahead of a one-line summary.
 * Messages go to console.err, and the exit code tells whether the header is current.
 */
#include "cli/headercommands.h"

#include "config/configfile.h"
#include "cli/exitstatus.h"
#include "cli/fileinput.h"
#include "cli/generation.h"
#include "cli/modenotes.h"
#include "config/generationrequest.h"
#include "generator/headercomparison.h"
#include "generator/headerimport.h"
#include "cli/namedoutput.h"
#include "base/utf8.h"

#include <fmt/format.h>

namespace zr::cli {

namespace {

int reported(Console& console, const Failure& failure)
{
    console.err << failure.message << '\n';
    return failure.code;
}

// "easy_reg.h: line 98: RF_CH: 0x0C, radio.zr540 writes 0x0A"
std::string differenceLine(const generator::RegisterDifference& d, std::string_view headerName,
                           std::string_view fileName)
{
    // The line number is shown only when it is above 0.
    const std::string place = d.line > 0 ? fmt::format("{}: line {}: {}", headerName, d.line, d.name)
                                         : fmt::format("{}: {}", headerName, d.name);
    // An empty `found` means the header lacks the define, an empty `expected` that the
    // configuration writes none; with both set, the values differ.
    if (d.found.empty())
        return fmt::format("{}: missing, {} writes {}", place, fileName, d.expected);
    if (d.expected.empty())
        return fmt::format("{}: {}, {} writes no such define", place, d.found, fileName);
    return fmt::format("{}: {}, {} writes {}", place, d.found, fileName, d.expected);
}

// "easy_reg.h: stale: 1 register value and 2 init table entries differ from what radio.zr540 writes"
std::string staleSummary(std::size_t values, std::size_t entries, std::string_view headerName,
                         std::string_view fileName)
{
    // Expects at least one count above zero, or the sentence has no subject. 1 value and 2 entries
    // give "1 register value and 2 init table entries differ"; 0 and 1 give "1 init table entry
    // differs".
    std::string what;
    if (values > 0)
        what = fmt::format("{} register value{}", values, values == 1 ? "" : "s");
    if (entries > 0)
        what += fmt::format("{}{} init table entr{}", what.empty() ? "" : " and ", entries, entries == 1 ? "y" : "ies");
    return fmt::format("{}: stale: {} differ{} from what {} writes", headerName, what,
                       values + entries == 1 ? "s" : "", fileName);
}

} // namespace

int runImport(Console& console, const std::string& header, const std::string& output)
{
    const std::string name = zr::toValidUtf8(header);
    const auto text = readBytes(header);
    if (!text)
        return reported(console, text.error());
    const auto imported = generator::importHeader(*text, name);
    if (!imported)
        return reported(console, {kInvalidInput, imported.error().text()});
    // Printed before the write, so the warnings are seen even if writing fails.
    if (!imported->warnings.empty())
        console.err << config::problemLines(name, imported->warnings) << '\n';
    if (auto written = writeNamedOutput(output, config::writeConfigFile(imported->document), console.out); !written)
        return reported(console, written.error());
    return kDone;
}

int runCheckHeader(Console& console, const std::string& file, const std::string& header)
{
    const std::string fileName = zr::toValidUtf8(file);
    const std::string headerName = zr::toValidUtf8(header);
    const auto document = openConfigFile(console, file);
    if (!document)
        return reported(console, document.error());
    console.err << modeNoteLines(*document, fileName);
    // The empty service URL keeps generation in this process, so the check needs no network.
    const auto expected = generate(Product::Header, config::generationRequestOf(*document), {}, fileName);
    if (!expected)
        return reported(console, expected.error());
    const auto text = readBytes(header);
    if (!text)
        return reported(console, text.error());
    // Both comparisons finish before a difference is printed, so a header that either one refuses
    // gives its failure alone and no partial list.
    const auto differences = generator::registerDifferences(*expected, *text, headerName);
    if (!differences)
        return reported(console, {kInvalidInput, differences.error().text()});
    const auto entries = generator::initTableDifferences(*expected, *text, headerName);
    if (!entries)
        return reported(console, {kInvalidInput, entries.error().text()});
    // A current header adds no message, unlike runCheckDump, which always ends a finished
    // comparison with a verdict line.
    if (differences->empty() && entries->empty())
        return kDone;
    for (const auto& d : *differences)
        console.err << differenceLine(d, headerName, fileName) << '\n';
    // Place and name are put together here; initEntryReason supplies the rest of the line.
    for (const auto& e : *entries)
        console.err << (e.line > 0 ? fmt::format("{}: line {}: {}: ", headerName, e.line, e.name)
                                   : fmt::format("{}: {}: ", headerName, e.name))
                    << generator::initEntryReason(e, fileName) << '\n';
    console.err << staleSummary(differences->size(), entries->size(), headerName, fileName) << '\n';
    // A stale header shares the exit code of unreadable input, so a script has to tell them apart
    // by the messages.
    return kInvalidInput;
}

} // namespace zr::cli
