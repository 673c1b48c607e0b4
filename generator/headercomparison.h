#pragma once
// A register header told from the one a configuration writes: the register values that
// differ, and the init table's entries that are not where and what the configuration writes.
// Both headers are read as the import reads them (generator/headerreader.h).
#include "config/configfile.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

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
