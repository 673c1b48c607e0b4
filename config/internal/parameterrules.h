#pragma once
// The rules that keep the work-mode-dependent fields together, and the auto-delay check.
#include "config/observedconfig.h"
#include "config/problem.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zr::config {

// The fields the mode rule reads; a change of either makes it run.
inline constexpr std::array<FieldKey, 2> kModeRuleInputs = {key::chipMode, key::workMode};

// The auto delay's step, in µs.
inline constexpr int kAutoDelayStepUs = 250;

// Normal mode never asks for an acknowledgement and carries no length; enhance mode
// carries the length. Writes `enTxNoAck`, `enDPL`, `rxMode` and `txMode`.
void applyModeRule(ObservedConfig& config);

// Chip mode 0 has no address skipping, and in normal mode no dynamic payload length.
// Writes `enDPL`, `scrSkipAddr` and `crcSkipAddr`; does nothing for chip modes 1 and 2.
void applyChip0WorkModeRule(ObservedConfig& config);

// Chip modes 0 and 1 know only one byte order.
void applyChipModeEndian(ObservedConfig& config);

// A delay that is not a whole multiple of 250 us becomes 0 and the problem comes back
// (AutoDelayNotMultiple, naming the step); an empty field passes.
std::optional<Problem> checkAutoDelay(ObservedConfig& config);

} // namespace zr::config
