#include "cli/configdiff.h"

#include "config/fieldtable.h"
#include "config/fieldtext.h"
#include "config/generationrequest.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace zr::cli {

namespace {

namespace key = config::key;
using config::ConfigDocument;
using config::FieldDescriptor;

Outcome<generator::RadioSettings> settingsOf(const ConfigDocument& document)
{
    auto settings = generator::parseGenerationRequest(config::generationRequestOf(document));
    if (!settings)
        return fail(kInvalidInput, settings.error());
    return std::move(*settings);
}

bool fedBy(const generator::ChangedField& c, config::FieldKey source)
{
    return std::ranges::find(c.field->sources, source) != c.field->sources.end();
}

// Addr[39:8] of pipes 1 to 5: the four bytes the editor shares among them.
bool isSharedByte(const generator::ChangedField& c)
{
    return c.pipe >= 1 && c.reg->size == 5 && c.field->name != "BYTE4";
}

// A difference names the changed bit fields that its setting feeds: a record field through
// the fields' sources, an editor pipe through its own address byte and EN_RXADDR bit, the
// shared bytes through Addr[39:8] of pipes 1 to 5. Both configurations are computed in full,
// so a field is named only where its value really differs.
struct Attached {
    std::vector<std::string> registers;
    std::vector<std::string> fields;
};

template <typename Feeds>
Attached attached(const std::vector<generator::ChangedField>& changed, Feeds feeds)
{
    Attached result;
    for (const auto& c : changed) {
        if (!feeds(c))
            continue;
        result.fields.push_back(c.name);
        if (std::ranges::find(result.registers, c.reg->name) == result.registers.end())
            result.registers.emplace_back(c.reg->name);
    }
    return result;
}

// The display texts follow their field and the lists are rebuilt from the address texts
// and the address editor by every export: they are compared through what the request sends.
bool comparedAsField(const FieldDescriptor& field)
{
    if (field.key == key::txAddr || field.key == key::rxAddr)
        return false;
    // A field that another one names as its display text is left out, or one change would be
    // listed twice.
    return std::ranges::none_of(config::fieldTable(),
                                [&](const FieldDescriptor& other) { return other.displayKey == field.key; });
}

std::string captionOf(const FieldDescriptor& field)
{
    return field.caption.empty() ? field.key.str() : std::string(field.caption);
}

// An address text as the editor shows it; "(empty)" comes from the text output.
std::string bytesShown(std::span<const std::string> bytes)
{
    return fmt::format("{}", fmt::join(bytes, " "));
}

std::string pipeShown(const config::AddressEditorState& state, std::size_t pipe)
{
    // Selection and bytes form one text, so a change of either makes the pipe differ. An
    // unselected pipe without bytes reads: not selected, (empty).
    return fmt::format("{}, {}", state.selectedPipes[pipe] ? "selected" : "not selected",
                       state.pipeBytes[pipe].empty() ? "(empty)" : state.pipeBytes[pipe]);
}

} // namespace

Outcome<std::vector<FieldDifference>> compareDocuments(const ConfigDocument& a, const ConfigDocument& b)
{
    const auto settingsA = settingsOf(a);
    if (!settingsA)
        return std::unexpected(settingsA.error());
    const auto settingsB = settingsOf(b);
    if (!settingsB)
        return std::unexpected(settingsB.error());
    const auto changed = generator::changedFieldsOf(*settingsA, *settingsB);

    std::vector<FieldDifference> differences;
    const auto add = [&](std::string key, std::string caption, std::string before, std::string after,
                         const auto& feeds) {
        Attached bits = attached(changed, feeds);
        differences.push_back({std::move(key), std::move(caption), std::move(before), std::move(after),
                               std::move(bits.registers), std::move(bits.fields)});
    };

    for (const FieldDescriptor& field : config::fieldTable()) {
        if (!comparedAsField(field))
            continue;
        const auto& before = a.config.value(field.key);
        const auto& after = b.config.value(field.key);
        if (before == after && a.config.has(field.key) == b.config.has(field.key))
            continue;
        add(field.key.str(), captionOf(field), config::formTextOf(field, before), config::formTextOf(field, after),
            [&](const generator::ChangedField& c) { return fedBy(c, field.key); });
    }
    // The multi-pipe editor as each file holds it, whatever either's multi-pipe switch says.
    const auto& editorA = a.addressEditor;
    const auto& editorB = b.addressEditor;
    if (editorA.sharedBytes != editorB.sharedBytes) {
        add("rxAddr.shared", "Pipes 1 to 5, Addr[39:8]", bytesShown(editorA.sharedBytes),
            bytesShown(editorB.sharedBytes), [](const generator::ChangedField& c) { return isSharedByte(c); });
    }
    for (std::size_t pipe = 0; pipe < editorA.pipeBytes.size(); ++pipe) {
        const std::string before = pipeShown(editorA, pipe);
        const std::string after = pipeShown(editorB, pipe);
        if (before == after)
            continue;
        const int chipPipe = static_cast<int>(pipe) + 1;
        add(fmt::format("rxAddr.pipe{}", chipPipe), fmt::format("Pipe {}", chipPipe), before, after,
            [&](const generator::ChangedField& c) {
                return c.pipe == chipPipe && fedBy(c, config::key::rxAddr) && !isSharedByte(c);
            });
    }
    return differences;
}

std::string differencesText(const std::vector<FieldDifference>& differences)
{
    if (differences.empty())
        return "no differences\n";
    std::string text;
    for (const FieldDifference& d : differences) {
        // A field without a caption has its key in both places; the key is then printed once.
        const std::string name = d.caption == d.key ? d.key : fmt::format("{} ({})", d.caption, d.key);
        // The placeholder is added for display only: JSON keeps an empty value as an empty string,
        // apart from pipes, whose text already contains it.
        text += fmt::format("{}: {} -> {}\n", name, d.before.empty() ? "(empty)" : d.before,
                            d.after.empty() ? "(empty)" : d.after);
        text += fmt::format("    registers: {}\n",
                            d.registers.empty() ? std::string("none") : fmt::format("{}", fmt::join(d.registers, ", ")));
        if (!d.fields.empty())
            text += fmt::format("    fields: {}\n", fmt::join(d.fields, ", "));
    }
    return text;
}

nlohmann::ordered_json differencesJson(std::string_view nameA, std::string_view nameB,
                                       const std::vector<FieldDifference>& differences)
{
    // Created explicitly as an array, so that no differences give [] and not null.
    auto list = nlohmann::ordered_json::array();
    for (const FieldDifference& d : differences) {
        list.push_back({{"field", d.key}, {"caption", d.caption}, {"a", d.before}, {"b", d.after},
                        {"registers", d.registers}, {"fields", d.fields}});
    }
    // The ordered type keeps the members in the order written here, which makes the output stable
    // to read and compare.
    return {{"a", nameA}, {"b", nameB}, {"differences", std::move(list)}};
}

} // namespace zr::cli
