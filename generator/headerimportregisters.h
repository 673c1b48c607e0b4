#pragma once
// What a register header says, read back out of its text: the numbers of its `ZR540_*`
// defines, the two address arrays and the lines of its "Configuration" comment block, each
// with the line it stands on. Read as C is read, so that a header edited by hand still
// reads the same: defines in any order and indentation, other comments, hex in either case
// or decimal, with or without a `u`/`U`/`L` suffix, CRLF line ends.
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

struct HeaderRegisters {
    // Every `#define ZR540_... number`, by name.
    std::map<std::string, HeaderNumber, std::less<>> defines;
    std::optional<HeaderAddress> txAddr;               // zr540_tx_addr, Addr[39:32] first
    std::optional<std::array<HeaderAddress, 6>> rxAddr; // zr540_rx_addr, pipe 0 first
    int txAddrLine = 0;
    int rxAddrLine = 0;
    // The lines after "Configuration" in the comment block the header opens with; empty
    // when the header has no such block.
    std::vector<HeaderCommentLine> configurationLines;
};

// A problem's place as the messages name it: "line 12: RF_CH", or the name alone for the
// file as a whole.
std::string placeOf(int line, std::string_view name);

// Reads the text. A text that is too large or holds binary bytes, a comment that never
// ends, a `ZR540_VAL_*` or `ZR540_CFG_*` define that is not a number, a name defined twice
// with different values, or an address array of the wrong shape is refused, every problem
// named by its line. A text that merely is not a register header reads as one without
// defines; the importer tells it so.
std::expected<HeaderRegisters, std::vector<config::FileProblem>> readHeaderRegisters(std::string_view text);

} // namespace zr::generator
