#pragma once
// A register header read back into a configuration, and a header told from the one a
// configuration writes. The register values count (`ZR540_VAL_*`, the two address arrays,
// `ZR540_CFG_*`, the init table), as the compiler sees them: they are decoded into the
// configuration's fields, and what they cannot tell comes from the header's comment block
// or, without one, from the first preset.
#include "config/configfile.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

// The header's text as a configuration. A header that contradicts itself (a `ZR540_CFG_*`
// define that disagrees with the registers, a value outside its field's bounds, a reserved
// bit set, a register missing, an init table the configuration would not write, a define
// of the tool's that it does not write), that is cut off, or whose registers sit in a
// conditional block that cannot be told, is refused with every problem, each named
// "line N: REGISTER: reason". The registers are what the chip gets: a comment block that
// disagrees with them is out of date, and is told in a warning. The warnings also say what
// was taken from elsewhere than the registers and which defines are the header's own.
// Text that is no register header of this chip is refused with one problem. `fileName`
// names the header in the error.
std::expected<config::OpenedConfig, config::ConfigFileError> importHeader(std::string_view text,
                                                                          std::string_view fileName);

// A register value that differs between the header a configuration writes and another.
struct RegisterDifference {
    std::string name;     // "RF_CH", "TX_ADDR", "CFG_TX_LEN", ...
    std::string expected; // as the configuration writes it; empty when it writes no such define
    std::string found;    // as the other header has it; empty when it lacks it
    int line = 0;         // where the other header has it
};

// The registers whose values differ, in the order `expectedHeader` writes them; comments,
// white space, order and the spelling of numbers do not count, nor do the header's own
// defines (isToolDefine). The error is the other header's problems when its text cannot be
// read.
std::expected<std::vector<RegisterDifference>, config::ConfigFileError>
registerDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName);

// How an entry of zr540_init_table differs from the table a configuration writes.
enum class InitEntryChange {
    Moved,   // the right register and value, out of the write order
    Value,   // the register paired with a value that is not its own (another's define, another number)
    Missing, // a register the configuration writes that the table lacks
    Extra,   // an entry the configuration does not write: a register twice, or no register of its writes
};

struct InitEntryDifference {
    InitEntryChange change;
    std::string name;      // the entry's register, "CONFIG"; its address, "0x3F", when no register has it
    int expectedEntry = 0; // its place from 1 in the table the configuration writes; 0 for Extra
    int foundEntry = 0;    // its place from 1 in the other header's table; 0 for Missing
    int entries = 0;       // the number of entries the configuration writes
    std::string expected;  // "{ZR540_REG_CONFIG, ZR540_VAL_CONFIG}" as the configuration writes it; empty for Extra
    std::string found;     // the entry as the other header writes it; empty for Missing
    int line = 0;          // where the other header has it; 0 for Missing
};

// The entries of the other header's init table that are not where and what the table of
// `expectedHeader` has them: the entries in write order, each register with its own value
// (its `ZR540_VAL_` define, or a number equal to that header's define). Register values
// themselves are registerDifferences' part. Entries follow the other header's order, the
// missing ones last. The error is the other header's problems when its text cannot be read,
// or that it has no init table.
std::expected<std::vector<InitEntryDifference>, config::ConfigFileError>
initTableDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName);

// The difference as a problem, `writer` naming what writes the expected table (a file's
// name, or the phrase TheConfiguration).
config::Problem initEntryProblem(const InitEntryDifference& difference, const config::Problem& writer);

// The same in English: "{ZR540_REG_CONFIG, ZR540_VAL_CONFIG} is entry 1 of zr540_init_table,
// where radio.zr540 writes it as entry 23 of 23".
std::string initEntryReason(const InitEntryDifference& difference, std::string_view writer);

} // namespace zr::generator
