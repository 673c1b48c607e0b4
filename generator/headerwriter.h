#pragma once
// The register header "easy_reg.h" for one configuration. Byte for byte the same for
// the same settings (no dates, no counters), so exports can be compared with diff.
#include "generator/radiosettings.h"

#include <string>
#include <string_view>

namespace zr::generator {

// The comment block's lines of what no register tells, which the header import reads back:
// in chip mode K3M the whiteInit field's own byte ("0x12, unused: ..."), and while multi-pipe
// reception is off the pipes the address editor has selected ("1 3 5 (...)", "none (...)").
inline constexpr std::string_view kSeedSettingLabel = "Seed setting";
inline constexpr std::string_view kPipesSelectedLabel = "Pipes selected";

std::string writeHeader(const RadioSettings& settings);

} // namespace zr::generator
