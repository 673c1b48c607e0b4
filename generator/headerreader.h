#pragma once
// What a register header says, read back out of its text as the compiler reads it: the
// numbers of its `ZR540_*` defines, the two address arrays, the init table and the lines of
// its "Configuration" comment block, each with the line it stands on. Read as C is read, so
// that a header edited by hand still reads the same: defines in any order and indentation,
// other comments, hex in either case or decimal, with or without a `u`/`U`/`L` suffix, under
// integer casts, CRLF line ends. Conditional blocks count as the preprocessor counts them.
#include "config/configfile.h"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

// A header this tool writes is a few kilobytes; a text larger than this is no such header,
// and it is refused before anything reads it.
inline constexpr std::size_t kMaxImportedHeaderBytes = 1024 * 1024;

struct HeaderNumber {
    std::uint64_t value = 0;
    int line = 0;

    friend bool operator==(const HeaderNumber&, const HeaderNumber&) = default;
};

using HeaderAddress = std::array<HeaderNumber, 5>;

struct HeaderCommentLine {
    int line = 0;
    std::string text; // without the leading '*', runs of white space as one space
};

// One `{register, value}` entry of zr540_init_table.
struct HeaderInitEntry {
    // The numbers the compiler sees; nothing for a name the header does not define as one.
    std::optional<std::uint64_t> reg;
    std::optional<std::uint64_t> value;
    // The names the entry is written with, "ZR540_REG_RF_CH" and "ZR540_VAL_RF_CH"; empty for
    // a part written otherwise (a number, a cast).
    std::string regName;
    std::string valueName;
    std::string text; // "{ZR540_REG_RF_CH, ZR540_VAL_RF_CH}" as written
    int line = 0;
};

// The defines that are the tool's: the names it writes and every name of the families it
// writes them in (ZR540_VAL_, ZR540_CFG_, ZR540_REG_, ZR540_STATUS_, ZR540_CMD_). Every other
// name with the prefix ZR540_ is the header's own (`ZR540_APP_RETRIES`): it belongs to no
// register, and neither the import nor the stale check reads it.
bool isToolDefine(std::string_view name);

struct HeaderRegisters {
    // Every `#define` of the tool's (isToolDefine) that the compiler sees, by name.
    std::map<std::string, HeaderNumber, std::less<>> defines;
    // The header's own defines with the tool's prefix, by name, with their lines.
    std::map<std::string, int, std::less<>> ownDefines;
    std::optional<HeaderAddress> txAddr;               // zr540_tx_addr, Addr[39:32] first
    std::optional<std::array<HeaderAddress, 6>> rxAddr; // zr540_rx_addr, pipe 0 first
    std::optional<std::vector<HeaderInitEntry>> initTable; // zr540_init_table, in write order
    int txAddrLine = 0;
    int rxAddrLine = 0;
    int initTableLine = 0;
    // The lines after "Configuration" in the comment block the header opens with; empty
    // when the header has no such block.
    std::vector<HeaderCommentLine> configurationLines;
    // What shows the text cut off: an array or the init table it ends inside, a conditional
    // block (the include guard) it leaves open. The readers of a register header refuse it.
    std::vector<config::FileProblem> cutOff;
    std::string endsInside; // the array or table the text ends inside: "zr540_rx_addr"
};

// Reads the text. A text that is too large or holds binary bytes, a comment that never
// ends, a define of the tool's that is not a number, a name defined twice with different
// values, an address array or init table of the wrong shape, a conditional block closed
// twice, a live #error, and a register's define, array or table inside a block whose
// condition cannot be told are refused, every problem named by its line. A text cut off
// reads up to its end, with `cutOff` saying so. A text that merely is not a register header
// reads as one without defines; the importer tells it so.
std::expected<HeaderRegisters, std::vector<config::FileProblem>> readHeaderRegisters(std::string_view text);

} // namespace zr::generator
