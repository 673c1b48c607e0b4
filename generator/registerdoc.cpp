/*
 * Renders the register table as two Markdown tables and splices them into an existing document
 * between marker lines. The markers themselves are kept, so the result can be passed through again
 * and gives the same text while the table is unchanged.
 */
#include "generator/registerdoc.h"

#include "generator/registertable.h"

#include <fmt/format.h>

namespace zr::generator {

namespace {

std::string sourcesText(const BitField& field)
{
    std::string text;
    for (const config::FieldKey key : field.sources)
        text += fmt::format("{}`{}`", text.empty() ? "" : ", ", key.name());
    return text.empty() ? "—" : text;
}

// Replaces what lies between the line of the begin marker and the end marker. In "B\nold\nE" the
// newline is at 1 and E at 6, so 4 characters from index 2 are replaced. The old final newline
// goes too, so body must end with its own. The end marker is searched from the begin marker onward
// and has to stand on a later line.
Result<std::string> replacedBetween(std::string document, std::string_view begin, std::string_view end,
                                    const std::string& body)
{
    const auto start = document.find(begin);
    if (start == std::string::npos)
        return Error(fmt::format("the marker \"{}\" is missing", begin));
    const auto from = document.find('\n', start);
    const auto stop = document.find(end, start);
    if (from == std::string::npos || stop == std::string::npos)
        return Error(fmt::format("the marker \"{}\" is missing after \"{}\"", end, begin));
    document.replace(from + 1, stop - from - 1, body);
    return document;
}

} // namespace

std::string registerListMarkdown()
{
    std::string text = "| Register | Address | Size | Purpose |\n|---|---|---|---|\n";
    for (const RegisterInfo& reg : registerTable())
        text += fmt::format("| {} | 0x{:02X} | {} | {} |\n", reg.name, reg.address, reg.size, reg.purpose);
    return text;
}

std::string bitFieldsMarkdown()
{
    std::string text = "| Register | Bits | Field | Configuration field | Value |\n|---|---|---|---|---|\n";
    for (const RegisterInfo& reg : registerTable()) {
        for (const BitField& field : reg.fields) {
            if (!field.isReserved())
                text += fmt::format("| {} | {} | {} | {} | {} |\n", reg.name, field.bitsText(), field.name,
                                    sourcesText(field), field.formed);
        }
    }
    return text;
}

Result<std::string> withRegisterTables(std::string_view document)
{
    auto listed = replacedBetween(std::string(document), kRegisterListBegin, kRegisterListEnd, registerListMarkdown());
    if (!listed)
        return listed;
    // Works on the result of the first replacement, so both tables end up in one document; if
    // either step fails, no partly updated text is returned.
    return replacedBetween(std::move(*listed), kBitFieldsBegin, kBitFieldsEnd, bitFieldsMarkdown());
}

} // namespace zr::generator
