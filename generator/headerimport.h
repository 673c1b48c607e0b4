#pragma once
// A register header read back into a configuration, and a header told from the one a
// configuration writes. The register values count (`ZR540_VAL_*`, the two address arrays,
// `ZR540_CFG_*`): they are decoded into the configuration's fields, and what they cannot
// tell comes from the header's comment block or, without one, from the first preset.
#include "config/configfile.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

// The header's text as a configuration. A header that contradicts itself (a register the
// comment block or a `ZR540_CFG_*` define disagrees with, a value outside its field's
// bounds, a reserved bit set, a register missing) is refused with every problem, each named
// "line N: REGISTER: reason"; the warnings say what was taken from elsewhere than the
// registers. Text that is no register header of this chip is refused with one problem.
// `fileName` names the header in the error.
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
// white space, order and the spelling of numbers do not count. The error is the other
// header's problems when its text cannot be read.
std::expected<std::vector<RegisterDifference>, config::ConfigFileError>
registerDifferences(std::string_view expectedHeader, std::string_view header, std::string_view fileName);

} // namespace zr::generator
