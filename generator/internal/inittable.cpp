#include "generator/internal/inittable.h"

#include "generator/internal/headernames.h"
#include "generator/registertable.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace zr::generator {

namespace {

// The register an entry writes: the one at its address, as the compiler sees it; by its name
// where the header does not define the name; the address itself when no register has it.
std::string registerOf(const HeaderInitEntry& entry)
{
    if (entry.reg) {
        for (const RegisterInfo& reg : registerTable()) {
            if (static_cast<std::uint64_t>(reg.address) == *entry.reg)
                return std::string(reg.name);
        }
        return fmt::format("0x{:02X}", *entry.reg);
    }
    if (entry.regName.starts_with(kRegisterPrefix))
        return entry.regName.substr(kRegisterPrefix.size());
    return entry.regName;
}

// The entry writes its register's own value: the register's value define by name, or a number
// equal to it (to what the configuration writes where the header defines none).
bool writesOwnValue(const HeaderInitEntry& entry, const std::string& reg, const HeaderInitEntry& wanted,
                    const HeaderRegisters& found)
{
    const std::string own = fmt::format("{}{}", kValuePrefix, reg);
    if (entry.valueName.starts_with(kValuePrefix))
        return entry.valueName == own;
    const auto define = found.defines.find(own);
    return entry.value && entry.value == (define != found.defines.end() ? define->second.value : wanted.value);
}

// The indexes of `order` that form its longest increasing run (not necessarily adjacent):
// the entries that kept their order, so that one entry moved is the one named.
std::vector<bool> inOrder(const std::vector<std::size_t>& order)
{
    std::vector<std::size_t> tails;   // index into order of the smallest tail of each length
    std::vector<std::ptrdiff_t> previous(order.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at = std::ranges::lower_bound(tails, order[i], {}, [&](std::size_t t) { return order[t]; });
        if (at != tails.begin())
            previous[i] = static_cast<std::ptrdiff_t>(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(order.size(), false);
    for (std::ptrdiff_t i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0; i = previous[static_cast<std::size_t>(i)])
        kept[static_cast<std::size_t>(i)] = true;
    return kept;
}

} // namespace

std::vector<InitEntryDifference> initEntryDifferences(const std::vector<HeaderInitEntry>& expected,
                                                      const HeaderRegisters& found)
{
    const std::vector<HeaderInitEntry>& table = *found.initTable;
    const int entries = static_cast<int>(expected.size());
    std::map<std::string, std::size_t> wantedAt;
    for (std::size_t i = 0; i < expected.size(); ++i)
        wantedAt.emplace(registerOf(expected[i]), i);

    std::vector<std::string> names(table.size());
    std::vector<std::ptrdiff_t> matched(table.size(), -1); // the expected entry each found one is
    std::vector<bool> seen(expected.size(), false);
    std::vector<std::size_t> order;                       // the expected places, in found order
    std::vector<std::size_t> orderEntry;                  // and the found entry of each
    for (std::size_t j = 0; j < table.size(); ++j) {
        names[j] = registerOf(table[j]);
        const auto it = wantedAt.find(names[j]);
        if (it == wantedAt.end() || seen[it->second])
            continue;
        seen[it->second] = true;
        matched[j] = static_cast<std::ptrdiff_t>(it->second);
        order.push_back(it->second);
        orderEntry.push_back(j);
    }
    const std::vector<bool> kept = inOrder(order);
    std::vector<bool> moved(table.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k)
        moved[orderEntry[k]] = !kept[k];

    std::vector<InitEntryDifference> differences;
    for (std::size_t j = 0; j < table.size(); ++j) {
        const HeaderInitEntry& entry = table[j];
        const int foundEntry = static_cast<int>(j) + 1;
        if (matched[j] < 0) {
            differences.push_back({InitEntryChange::Extra, names[j], 0, foundEntry, entries, {}, entry.text, entry.line});
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(matched[j]);
        const int expectedEntry = static_cast<int>(i) + 1;
        if (!writesOwnValue(entry, names[j], expected[i], found))
            differences.push_back({InitEntryChange::Value, names[j], expectedEntry, foundEntry, entries,
                                   expected[i].text, entry.text, entry.line});
        else if (moved[j])
            differences.push_back({InitEntryChange::Moved, names[j], expectedEntry, foundEntry, entries,
                                   expected[i].text, entry.text, entry.line});
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!seen[i])
            differences.push_back({InitEntryChange::Missing, registerOf(expected[i]), static_cast<int>(i) + 1,
                                   0, entries, expected[i].text, {}, 0});
    }
    return differences;
}

} // namespace zr::generator
