#pragma once
// main.c of the project: the loop of the configured role and work mode.
#include "generator/radiosettings.h"

#include <string>

namespace zr::generator {

std::string writeMainSource(const RadioSettings& settings);

} // namespace zr::generator
