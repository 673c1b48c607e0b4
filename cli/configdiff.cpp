#include "configdiff.h"

#include "fieldtable.h"
#include "fieldtext.h"
#include "generationrequest.h"
#include "registermap.h"
#include "requestparser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace zr::cli {

namespace {

namespace key = config::key;
using config::ConfigDocument;
using config::FieldDescriptor;

// The header's registers as the generator fills them in, by name in header order.
using RegisterValues = std::vector<std::pair<std::string, std::string>>;

Outcome<RegisterValues> registersOf(const ConfigDocument& document)
{
    const auto settings = generator::parseGenerationRequest(config::generationRequestOf(document));
    if (!settings)
        return fail(kInvalidInput, settings.error());
    RegisterValues values;
    for (const auto& write : generator::initWritesOf(*settings))
        values.emplace_back(std::string(write.name), fmt::format("{:02X}", write.value));
    for (const auto& write : generator::addressWritesOf(*settings))
        values.emplace_back(std::string(write.name), fmt::format("{:02X}", fmt::join(write.bytes, " ")));
    return values;
}

std::vector<std::string> changedRegisters(const RegisterValues& a, const RegisterValues& b)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : a) {
        const auto other = std::ranges::find(b, name, &RegisterValues::value_type::first);
        if (other == b.end() || other->second != value)
            names.push_back(name);
    }
    return names;
}

// The display texts follow their field and the lists are rebuilt from the address texts
// and the address editor by every export: they are compared through what the request sends.
bool comparedAsField(const FieldDescriptor& field)
{
    if (field.key == key::txAddr || field.key == key::rxAddr)
        return false;
    return std::ranges::none_of(config::fieldTable(),
                                [&](const FieldDescriptor& other) { return other.displayKey == field.key; });
}

std::string captionOf(const FieldDescriptor& field)
{
    return field.caption.empty() ? field.key.str() : std::string(field.caption);
}

// The receive pipes as the request sends them, from the address editor and pipe 0's texts.
nlohmann::json sentPipesOf(const ConfigDocument& document)
{
    const auto request = nlohmann::json::parse(config::generationRequestOf(document));
    return request.value(key::rxAddr.str(), nlohmann::json());
}

} // namespace

Outcome<std::vector<FieldDifference>> compareDocuments(const ConfigDocument& a, const ConfigDocument& b)
{
    const auto registersA = registersOf(a);
    if (!registersA)
        return std::unexpected(registersA.error());
    if (const auto registersB = registersOf(b); !registersB)
        return std::unexpected(registersB.error());

    // The registers that change when `a` takes only this change from `b`; none when that
    // mixture is not a configuration the generator takes.
    const auto registersChangedBy = [&](const ConfigDocument& mixed) {
        const auto registers = registersOf(mixed);
        return registers ? changedRegisters(*registersA, *registers) : std::vector<std::string>();
    };

    std::vector<FieldDifference> differences;
    for (const FieldDescriptor& field : config::fieldTable()) {
        if (!comparedAsField(field))
            continue;
        const auto& before = a.config.value(field.key);
        const auto& after = b.config.value(field.key);
        if (before == after && a.config.has(field.key) == b.config.has(field.key))
            continue;
        ConfigDocument mixed = a;
        mixed.config.set(field.key, after);
        differences.push_back({field.key.str(), captionOf(field), config::formTextOf(field, before),
                               config::formTextOf(field, after), registersChangedBy(mixed)});
    }
    const auto pipesBefore = sentPipesOf(a);
    ConfigDocument mixed = a;
    mixed.addressEditor = b.addressEditor;
    const auto pipesAfter = sentPipesOf(mixed);
    if (pipesBefore != pipesAfter) {
        const FieldDescriptor& pipes = config::descriptorOf(key::rxAddr);
        differences.push_back({pipes.key.str(), captionOf(pipes), config::formTextOf(pipes, pipesBefore),
                               config::formTextOf(pipes, pipesAfter), registersChangedBy(mixed)});
    }
    return differences;
}

std::string differencesText(const std::vector<FieldDifference>& differences)
{
    if (differences.empty())
        return "no differences\n";
    std::string text;
    for (const FieldDifference& d : differences) {
        const std::string name = d.caption == d.key ? d.key : fmt::format("{} ({})", d.caption, d.key);
        text += fmt::format("{}: {} -> {}\n", name, d.before.empty() ? "(empty)" : d.before,
                            d.after.empty() ? "(empty)" : d.after);
        text += fmt::format("    registers: {}\n",
                            d.registers.empty() ? std::string("none") : fmt::format("{}", fmt::join(d.registers, ", ")));
    }
    return text;
}

nlohmann::ordered_json differencesJson(std::string_view nameA, std::string_view nameB,
                                       const std::vector<FieldDifference>& differences)
{
    auto list = nlohmann::ordered_json::array();
    for (const FieldDifference& d : differences) {
        list.push_back({{"field", d.key}, {"caption", d.caption}, {"a", d.before}, {"b", d.after},
                        {"registers", d.registers}});
    }
    return {{"a", nameA}, {"b", nameB}, {"differences", std::move(list)}};
}

} // namespace zr::cli
