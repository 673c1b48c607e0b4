/*
 * Finds what differs between two configurations and which header registers each difference changes
 * by itself. For each differing field, a copy of the first document takes just that value from the
 * second, the copy goes through the generator's own parser, and its registers are compared with
 * those of the untouched first document. The address editor is handled the same way after the
 * table's fields. The resulting list is then rendered as text or JSON.
 */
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

// The configured registers as the generator fills them in, by address.
using RegisterValues = std::vector<generator::DecodedRegister>;

// Going through the generation request makes the values the ones the header would contain, and
// makes a document the generator refuses fail here.
Outcome<RegisterValues> registersOf(const ConfigDocument& document)
{
    const auto settings = generator::parseGenerationRequest(config::generationRequestOf(document));
    if (!settings)
        return fail(kInvalidInput, settings.error());
    return generator::registerValuesOf(*settings);
}

struct ChangedBits {
    std::vector<std::string> registers;
    std::vector<std::string> fields;
};

// In header order: the one-byte registers with CONFIG, which powers up, last; then the addresses.
ChangedBits changedBits(const RegisterValues& a, const RegisterValues& b)
{
    // The groups are collected in three passes over the whole list, each keeping address order. If
    // CONFIG, a one-byte register after it and a five-byte address all change, the one-byte
    // register is listed first, then CONFIG, then the address.
    enum Group { Settings, Config, Addresses };
    const auto groupOf = [](const generator::DecodedRegister& reg) {
        return reg.info->size == 5 ? Addresses : reg.name == "CONFIG" ? Config : Settings;
    };
    ChangedBits changed;
    const auto collect = [&](Group group) {
        // Registers and their bit fields are paired by index, not by name, so both lists must have
        // the same layout, as two results of registersOf are expected to.
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (groupOf(a[i]) != group || a[i].value == b[i].value)
                continue;
            changed.registers.emplace_back(a[i].name);
            for (std::size_t f = 0; f < a[i].fields.size(); ++f) {
                if (a[i].fields[f].value != b[i].fields[f].value)
                    changed.fields.push_back(fmt::format("{}.{}", a[i].name, a[i].fields[f].name));
            }
        }
    };
    collect(Settings);
    collect(Config);
    collect(Addresses);
    return changed;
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
    const auto registersA = registersOf(a);
    if (!registersA)
        return std::unexpected(registersA.error());
    // The second document's values are not used; this only makes sure that it is valid. The
    // comparison base is the first document throughout.
    if (const auto registersB = registersOf(b); !registersB)
        return std::unexpected(registersB.error());

    // The registers and fields that change when `a` takes only this change from `b`; none
    // when that mixture is not a configuration the generator takes.
    const auto difference = [&](std::string key, std::string caption, std::string before, std::string after,
                                const ConfigDocument& mixed) {
        const auto registers = registersOf(mixed);
        // When the mixture is refused, both lists stay empty but the difference is still reported
        // with its two values.
        ChangedBits changed = registers ? changedBits(*registersA, *registers) : ChangedBits {};
        return FieldDifference {std::move(key),   std::move(caption),           std::move(before),
                                std::move(after), std::move(changed.registers), std::move(changed.fields)};
    };

    std::vector<FieldDifference> differences;
    for (const FieldDescriptor& field : config::fieldTable()) {
        if (!comparedAsField(field))
            continue;
        const auto& before = a.config.value(field.key);
        const auto& after = b.config.value(field.key);
        // Equal values still count as a difference when only one document holds the key.
        if (before == after && a.config.has(field.key) == b.config.has(field.key))
            continue;
        // A fresh copy for each field keeps earlier changes out of this one's registers. The price
        // is one more run of the parser per difference.
        ConfigDocument mixed = a;
        mixed.config.set(field.key, after);
        differences.push_back(difference(field.key.str(), captionOf(field), config::formTextOf(field, before),
                                         config::formTextOf(field, after), mixed));
    }
    // The multi-pipe editor as each file holds it, whatever either's multi-pipe switch says.
    const auto& editorA = a.addressEditor;
    const auto& editorB = b.addressEditor;
    if (editorA.sharedBytes != editorB.sharedBytes) {
        // The shared bytes get an entry of their own, so a change that affects several pipes is
        // not repeated under each.
        ConfigDocument mixed = a;
        mixed.addressEditor.sharedBytes = editorB.sharedBytes;
        differences.push_back(difference("rxAddr.shared", "Pipes 1 to 5, Addr[39:8]", bytesShown(editorA.sharedBytes),
                                         bytesShown(editorB.sharedBytes), mixed));
    }
    for (std::size_t pipe = 0; pipe < editorA.pipeBytes.size(); ++pipe) {
        const std::string before = pipeShown(editorA, pipe);
        const std::string after = pipeShown(editorB, pipe);
        // The shown texts decide, so a pipe that is not selected is listed too when its bytes
        // differ.
        if (before == after)
            continue;
        ConfigDocument mixed = a;
        // Bytes and selection move together, since they make up a single entry. Index 0 is
        // reported as rxAddr.pipe1.
        mixed.addressEditor.pipeBytes[pipe] = editorB.pipeBytes[pipe];
        mixed.addressEditor.selectedPipes[pipe] = editorB.selectedPipes[pipe];
        differences.push_back(difference(fmt::format("rxAddr.pipe{}", pipe + 1), fmt::format("Pipe {}", pipe + 1),
                                         before, after, mixed));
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
