#pragma once
// The six built-in radio configurations and the configuration list built from them.
#include "config/chipconfig.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zr::config {

// A preset names only the fields it sets; every other field comes from the record it is
// written over.
using PresetFields = std::vector<std::pair<FieldKey, FieldValue>>;

// The presets in list order.
std::span<const PresetFields> presetConfigs();

// One row per preset: a copy of `base` with the preset's fields and `is_def` written over it.
std::vector<ChipConfig> buildConfigRows(const ChipConfig& base);

// Adds the seven display texts (`channel_name`, `chipMode_name`, ...) of the row's values.
void addDisplayTexts(ChipConfig& row);

} // namespace zr::config
