#pragma once
// A register dump read off a board: the register values a chip holds, as the exported
// driver's zr540_dump() prints them (docs/register-dump.md), as the Registers tab copies
// them, or as a developer writes them by hand (address and value pairs, a hex table of
// consecutive registers). Only the text is read here; dumpcomparison.h tells it from a
// configuration.
#include "config/problem.h"
#include "generator/registertable.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

// One thing wrong with a dump, or told about it: where, and why.
struct DumpProblem {
    int line = 0;    // from 1; 0 for the dump as a whole
    std::string reg; // the register it concerns; empty for none
    config::Problem reason;

    // In English: "line 3: RF_CH: reason", "line 3: reason", "RF_CH: reason" or the reason
    // alone.
    std::string text() const;
    friend bool operator==(const DumpProblem&, const DumpProblem&) = default;
};

// "board.txt: line 3: RF_CH: reason" lines, joined by newlines, without a final one.
std::string dumpProblemLines(std::string_view fileName, const std::vector<DumpProblem>& problems);

// A dump refused, with every problem found in it.
struct DumpError {
    std::string fileName;
    std::vector<DumpProblem> problems;

    std::string text() const { return dumpProblemLines(fileName, problems); }
};

// A dump of this chip is a few dozen lines; a text larger than this is no such dump, and
// it is refused before anything reads it.
inline constexpr std::size_t kMaxDumpBytes = 1024 * 1024;

struct DumpedRegister {
    const RegisterInfo* info;
    std::uint64_t value;
    int line; // where the dump gives it, from 1
};

struct RegisterDump {
    // Every register the dump gives, once each, by address.
    std::vector<DumpedRegister> registers;
    // Addresses of no register of the chip, which a hex table runs through; they are skipped.
    std::vector<DumpProblem> warnings;

    const DumpedRegister* find(const RegisterInfo& reg) const;
};

// Reads the dump. Every line is one of the forms above, or empty, or a comment starting
// with '#'. A line of none of them, a register whose name and address disagree, a value
// wider than its register, a register given twice with different values, binary bytes,
// a text larger than kMaxDumpBytes and a text without a single register are refused with
// every problem, each with its line (and the register, where one is named). `fileName`
// names the dump in the error.
std::expected<RegisterDump, DumpError> readRegisterDump(std::string_view text,
                                                                       std::string_view fileName);

} // namespace zr::generator
