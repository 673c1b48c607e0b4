#pragma once
// The register header "easy_reg.h" for one configuration. Byte for byte the same for
// the same settings (no dates, no counters), so exports can be compared with diff.
#include "generator/radiosettings.h"

#include <string>
#include <string_view>

namespace zr::generator {

// The comment block's lines and their labels are generator/commentblock.h's; the import
// reads them back, among them what no register tells: in chip mode K3M the whiteInit field's
// own byte ("0x12, unused: ..."), and while multi-pipe reception is off the pipes the address
// editor has selected ("1 3 5 (...)", "none (...)").
std::string writeHeader(const RadioSettings& settings);

} // namespace zr::generator
