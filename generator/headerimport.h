#pragma once
// A register header read back into a configuration (the stale comparison of a header with
// the one a configuration writes is generator/headercomparison.h). The register values count (`ZR540_VAL_*`, the two address arrays,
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

} // namespace zr::generator
