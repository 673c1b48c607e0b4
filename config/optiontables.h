#pragma once
// The ordered value-to-label lists of every enumerated field.
#include <span>
#include <string>
#include <string_view>

namespace zr::config {

struct OptionEntry {
    int value;
    std::string_view label;
};

using OptionTable = std::span<const OptionEntry>;

extern const OptionTable trxModeOptions;
extern const OptionTable chipModeOptions;
extern const OptionTable workModeOptions;
extern const OptionTable dataRateOptions;
extern const OptionTable crcOptions;
extern const OptionTable endianOptions;
extern const OptionTable enableOptions;
extern const OptionTable spiClkOptions;
extern const OptionTable s2S8ModeOptions;
extern const OptionTable lengthFilterOptions;

// The label of the first entry with this value, or the empty text when none has it.
std::string labelOf(OptionTable table, int value);

} // namespace zr::config
