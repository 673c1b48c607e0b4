/*
 * Compares the register header a configuration writes with another one, by what the two hold once
 * read rather than by their text. Both comparisons begin with readComparedHeaders, which yields
 * two readable headers or the error the caller gets. registerDifferences then matches defines by
 * name and addresses byte by byte, while initTableDifferences leaves the entries to
 * initEntryDifferences. The two do not depend on each other, and each reads both texts anew.
 * initEntryProblem and initEntryReason put a single table difference into words.
 */
#include "generator/headercomparison.h"

#include "generator/headerreader.h"
#include "generator/internal/headernames.h"
#include "generator/internal/inittable.h"
#include "generator/registertable.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace zr::generator {

namespace {

using config::FileProblem;
using config::Problem;
using config::ProblemId;
using config::problemOf;
using config::withParts;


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
    // Problems of the expected header are also returned under `fileName`, which names the other
    // one.
    auto expected = readHeaderRegisters(expectedHeader);
    if (!expected)
        return refused(fileName, expected.error());
    auto found = readHeaderRegisters(header);
    if (!found)
        return refused(fileName, found.error());
    // A header that breaks off can still be read up to there. Without this test, what lies after
    // the break would show up as differences.
    if (!found->cutOff.empty())
        return refused(fileName, found->cutOff);
    return ComparedHeaders {std::move(*expected), std::move(*found)};
}

} // namespace

std::expected<std::vector<RegisterDifference>, config::ConfigFileError>
registerDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName)
{
    const auto headers = readComparedHeaders(expectedHeader, header, fileName);
    if (!headers)
        return std::unexpected(headers.error());
    const HeaderRegisters* expected = &headers->expected;
    const HeaderRegisters* found = &headers->found;

    // Pairs a difference with its sort key, the line in the expected header. The line inside the
    // difference itself belongs to the other header.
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
        // These have no line in the expected header, so the largest int sorts them behind the
        // others.
        if (!expected->defines.contains(name))
            differences.push_back({std::numeric_limits<int>::max(),
                                   {shownDefine(name), "", numberText(name, number.value), number.line}});
    }
    const auto compareAddress = [&](std::string name, const std::optional<HeaderAddress>& want,
                                    const std::optional<HeaderAddress>& have, int wantLine, int haveLine) {
        // An address the expected header lacks is not compared, even when the other header has
        // one.
        if (!want)
            return;
        // Compares the bytes' values, so their spelling does not matter: 0xCC equals 204. The
        // whole address is reported, at the line of its first byte.
        if (!have)
            differences.push_back({wantLine, {std::move(name), bytesText(*want), "", 0}});
        else if (!std::ranges::equal(*want, *have, {}, &HeaderNumber::value, &HeaderNumber::value))
            differences.push_back({wantLine, {std::move(name), bytesText(*want), bytesText(*have), (*have)[0].line}});
    };
    compareAddress("TX_ADDR", expected->txAddr, found->txAddr, expected->txAddrLine, found->txAddrLine);
    for (std::size_t pipe = 0; pipe < 6; ++pipe) {
        // Takes one pipe out of the array, or nothing when the header has no array; a header
        // without it thus reports each of the six pipes as missing.
        const auto pipeOf = [&](const HeaderRegisters& h) {
            return h.rxAddr ? std::optional((*h.rxAddr)[pipe]) : std::nullopt;
        };
        compareAddress(fmt::format("RX_ADDR_P{}", pipe), pipeOf(*expected), pipeOf(*found),
                       expected->rxAddr ? (*expected->rxAddr)[pipe][0].line : 0, found->rxAddrLine);
    }
    // Stable, so differences from the same line keep the order they were added in, such as the
    // pipes of an array written on one line.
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
    // A missing table in the other header is an error, not a list of missing entries. It is tested
    // first, so it is reported even when the expected header has no table either.
    if (!found->initTable)
        return refused(fileName, {{"zr540_init_table", problemOf(ProblemId::DefineMissing, "zr540_init_table")}});
    if (!expected->initTable)
        return std::vector<InitEntryDifference> {};
    // The whole header goes along with its table, because an entry may give its value as a number
    // that has to equal that header's own define.
    return initEntryDifferences(*expected->initTable, *found);
}

Problem initEntryProblem(const InitEntryDifference& d, const Problem& writer)
{
    // Appends the writer as a part of the problem, so each case passes only its own values.
    const auto with = [&](Problem problem) { return withParts(std::move(problem), {writer}); };
    switch (d.change) {
    case InitEntryChange::Moved:
        return with(problemOf(ProblemId::EntryMoved, d.found, d.foundEntry, d.expectedEntry, d.entries));
    case InitEntryChange::Value:
        return with(problemOf(ProblemId::EntryValue, d.foundEntry, d.found, d.expected));
    case InitEntryChange::Missing:
        return with(problemOf(ProblemId::EntryMissing, d.expected, d.expectedEntry, d.entries));
    case InitEntryChange::Extra:
        // The configuration writes each value register, so an extra entry that names one repeats
        // it. Other extra entries have no place in the table at all.
        if (const RegisterInfo* reg = findRegister(d.name); reg && isValueRegister(*reg))
            return with(problemOf(ProblemId::EntryTwice, d.foundEntry, d.found, d.name));
        return with(problemOf(ProblemId::EntryExtra, d.foundEntry, d.found, d.entries));
    }
    // Reached only by a value outside the four enumerators; the function must still return a
    // problem.
    return with(problemOf(ProblemId::EntryExtra, d.foundEntry, d.found, d.entries));
}

std::string initEntryReason(const InitEntryDifference& difference, std::string_view writer)
{
    // The wording stays in initEntryProblem alone; the writer's name goes in as verbatim text.
    return config::describe(initEntryProblem(difference, config::verbatim(std::string(writer))));
}

} // namespace zr::generator
