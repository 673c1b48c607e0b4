/*
 * Adjusts dependent fields of the live record after reading its modes, and resets an auto delay
 * that misses its step. The mode rule and the chip mode 0 rule both write `enDPL`, but agree: each
 * clears it in normal mode, and the latter leaves it alone otherwise.
 */
#include "config/internal/parameterrules.h"

#include <cmath>

namespace zr::config {

void applyModeRule(ObservedConfig& config)
{
    ChangeBatch action(config);
    if (config.record().numberOr(key::workMode, 0) == 0) {
        config.set(key::enTxNoAck, 1);
        config.set(key::enDPL, 0);
        config.set(key::rxMode, 2);
    } else {
        // `enTxNoAck` is not written here, so it keeps its value when the mode changes.
        config.set(key::enDPL, 1);
        config.set(key::rxMode, 0);
    }
    config.set(key::txMode, 0);
}

void applyChip0WorkModeRule(ObservedConfig& config)
{
    if (config.record().number(key::chipMode) != 0)
        return;
    ChangeBatch action(config);
    if (config.record().number(key::workMode) == 0)
        config.set(key::enDPL, 0);
    config.set(key::scrSkipAddr, 0);
    config.set(key::crcSkipAddr, 0);
}

void applyChipModeEndian(ObservedConfig& config)
{
    const auto chipMode = config.record().number(key::chipMode);
    if (chipMode == 0 || chipMode == 1)
        config.set(key::endian, 1);
}

std::optional<Problem> checkAutoDelay(ObservedConfig& config)
{
    const FieldValue& delay = config.record().value(key::autoDelayUs);
    if (!delay.is_number())
        return std::nullopt;
    // 500 leaves no remainder and passes; 300 leaves 50 and is reset.
    if (std::fmod(delay.get<double>(), double(kAutoDelayStepUs)) == 0.0)
        return std::nullopt;
    config.set(key::autoDelayUs, 0);
    return problemOf(ProblemId::AutoDelayNotMultiple, kAutoDelayStepUs);
}

} // namespace zr::config
