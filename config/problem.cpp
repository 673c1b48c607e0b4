/*
 * Builds the catalogue of problems from the header's list and turns a Problem into English.
 * describe words the nested parts first, by calling itself, then looks the pattern up by id and
 * fills it through substituted. Nothing here keeps state between calls.
 */
#include "config/problem.h"

#include <array>

namespace zr::config {

namespace {

constexpr ProblemEntry kCatalogue[] = {
#define ZR_PROBLEM_ENTRY(name, english) {ProblemId::name, #name, english},
    ZR_PROBLEMS(ZR_PROBLEM_ENTRY)
#undef ZR_PROBLEM_ENTRY
};

} // namespace

std::span<const ProblemEntry> problemCatalogue()
{
    return kCatalogue;
}

const ProblemEntry& entryOf(ProblemId id)
{
    // The enum and kCatalogue expand the same list, so an id's number is its index; id must be one
    // of the enumerators.
    return kCatalogue[static_cast<std::size_t>(id)];
}

std::string argumentText(std::string_view text)
{
    return std::string(text);
}

std::string argumentText(const std::string& text)
{
    return text;
}

std::string argumentText(const char* text)
{
    return text;
}

Problem withParts(Problem problem, std::vector<Problem> parts)
{
    problem.parts = std::move(parts);
    return problem;
}

Problem verbatim(std::string text)
{
    return Problem {ProblemId::Verbatim, {std::move(text)}, {}};
}

std::string substituted(std::string_view pattern, const std::vector<std::string>& values)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[at + 1] - '1');
            // A number without a value falls through: the "%" is copied here and the digit follows
            // on the next turn.
            if (index < values.size()) {
                text += values[index];
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::string describe(const Problem& problem)
{
    std::vector<std::string> values = problem.args;
    for (const Problem& part : problem.parts)
        values.push_back(describe(part));
    return substituted(entryOf(problem.id).english, values);
}

} // namespace zr::config
