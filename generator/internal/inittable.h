#pragma once
// zr540_init_table against the table a configuration writes: which entries moved, which pair a
// register with a value not its own, which are missing and which are extra.
#include "generator/headercomparison.h"
#include "generator/headerreader.h"

#include <vector>

namespace zr::generator {

// `found` must hold an init table.
std::vector<InitEntryDifference> initEntryDifferences(const std::vector<HeaderInitEntry>& expected,
                                                      const HeaderRegisters& found);

} // namespace zr::generator
