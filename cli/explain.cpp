/*
 * Decodes a configuration into registers and bit fields and adds its link figures and mode notes,
 * as text or as JSON. Both forms begin with registersOf, the one step whose failure they pass on,
 * then take the figures from document.config and the notes from the whole document. The text
 * leaves out a figure or a notes section it has nothing for, while the JSON keeps every key, with
 * null or an empty array.
 */
#include "cli/explain.h"

#include "config/generationrequest.h"
#include "config/linkfigures.h"
#include "cli/modenotes.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zr::cli {

namespace {

// Goes through the generation request, so a document the request parser refuses gives invalid
// input instead of half-decoded registers.
Outcome<std::vector<generator::DecodedRegister>> registersOf(const config::ConfigDocument& document)
{
    const auto settings = generator::parseGenerationRequest(config::generationRequestOf(document));
    if (!settings)
        return fail(kInvalidInput, settings.error());
    return generator::registerValuesOf(*settings);
}

// To a thousandth: the on-air times are whole or half microseconds, the rates need no more.
nlohmann::ordered_json figure(const std::optional<double>& value)
{
    // 1234.56789 becomes 1234567.89, rounds to 1234568 and comes out as 1234.568. A
    // default-constructed ordered_json is null, which stands for a figure that is absent.
    return value ? nlohmann::ordered_json(std::round(*value * 1000) / 1000) : nlohmann::ordered_json();
}

std::string linkText(const config::LinkFigures& link)
{
    // Without a packet time the other figures are not looked at.
    if (!link.packetUs)
        return "link\n    no figures: the chip mode or the data rate has no framing\n";
    std::string text = "link\n";
    text += fmt::format("    packet on air: {:.1f} us\n", *link.packetUs);
    if (link.ackUs)
        text += fmt::format("    acknowledgement on air: {:.1f} us\n", *link.ackUs);
    // This one check also covers both rates dereferenced below, so linkFiguresOf must set them
    // whenever it sets worstTransferUs.
    if (link.worstTransferUs) {
        text += fmt::format("    one transfer, every retransmission used: {:.1f} us\n", *link.worstTransferUs);
        text += fmt::format("    payload rate: {:.1f} kbit/s with acknowledgements, {:.1f} kbit/s without\n",
                            *link.rateWithAckKbps, *link.rateWithoutAckKbps);
    }
    return text;
}

} // namespace

Outcome<std::string> explainText(const config::ConfigDocument& document)
{
    const auto registers = registersOf(document);
    if (!registers)
        return std::unexpected(registers.error());
    std::string text;
    for (const generator::DecodedRegister& reg : *registers) {
        text += fmt::format("{:<13} 0x{:02X}  {:<12}  {}\n", reg.name, reg.address, reg.hexText(), reg.binaryText());
        for (const generator::DecodedField& field : reg.fields) {
            const std::string line = fmt::format("    {:<5}  {} = {}", field.bits, field.name, field.value);
            // Padding to 32 lines up the sources: "    5:2    PWR = 3" has 18 characters, gets 14
            // spaces, and its parenthesis opens in column 35.
            text += field.source.empty() ? line + '\n' : fmt::format("{:<32}  ({})\n", line, field.source);
        }
    }
    text += linkText(config::linkFiguresOf(document.config));
    const auto notes = modeNotesOf(document);
    if (!notes.empty()) {
        text += "notes\n";
        for (const ModeNote& note : notes)
            text += fmt::format("    {}: {}\n", note.key, note.text);
    }
    return text;
}

Outcome<nlohmann::ordered_json> explainJson(const config::ConfigDocument& document)
{
    const auto registers = registersOf(document);
    if (!registers)
        return std::unexpected(registers.error());
    auto list = nlohmann::ordered_json::array();
    for (const generator::DecodedRegister& reg : *registers) {
        auto fields = nlohmann::ordered_json::array();
        for (const generator::DecodedField& field : reg.fields)
            fields.push_back({{"name", field.name}, {"bits", field.bits}, {"value", field.value},
                              {"source", field.source}});
        // Address and value are strings, as JSON has no hexadecimal numbers: address 2 is written
        // "0x02".
        list.push_back({{"name", reg.name}, {"address", fmt::format("0x{:02X}", reg.address)},
                        {"value", reg.hexText()}, {"fields", std::move(fields)}});
    }
    const config::LinkFigures link = config::linkFiguresOf(document.config);
    auto notes = nlohmann::ordered_json::array();
    for (const ModeNote& note : modeNotesOf(document))
        notes.push_back({{"field", note.key}, {"note", note.text}});
    // Each inner pair that starts with a string becomes a key of an object, and ordered_json keeps
    // the keys in the order written here.
    return nlohmann::ordered_json {
        {"registers", std::move(list)},
        {"link",
         {{"packetUs", figure(link.packetUs)}, {"ackUs", figure(link.ackUs)},
          {"worstTransferUs", figure(link.worstTransferUs)}, {"rateWithAckKbps", figure(link.rateWithAckKbps)},
          {"rateWithoutAckKbps", figure(link.rateWithoutAckKbps)}}},
        {"notes", std::move(notes)},
    };
}

} // namespace zr::cli
