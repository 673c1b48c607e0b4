#pragma once
// `zr540 new --preset N|NAME`: the six presets of the configuration list, by row number or
// by name. A name is the row's chip mode, role and work mode as the list shows them,
// joined by '-' ("K3M-TX-normal"); the role is part of it because rows 1 and 2 (and 3 and
// 4) share chip and work mode. Case and the separator (' ', '-', '_') do not matter.
#include "cli/exitstatus.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr::cli {

// The names in list order.
std::vector<std::string> presetNames();

// The row index (0 based) of a choice; a usage failure that lists the choices otherwise.
Outcome<int> presetIndexOf(std::string_view choice);

} // namespace zr::cli
