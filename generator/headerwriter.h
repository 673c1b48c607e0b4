#pragma once
// The register header "easy_reg.h" for one configuration. Byte for byte the same for
// the same settings (no dates, no counters), so exports can be compared with diff.
#include "generator/radiosettings.h"

#include <string>

namespace zr::generator {

std::string writeHeader(const RadioSettings& settings);

} // namespace zr::generator
