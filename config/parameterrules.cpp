/*
 * Applies what work mode and chip mode dictate for other fields, and zeroes an auto delay that is
 * no multiple of 250; values are read from the record but written through ObservedConfig, so that
 * observers notice them.
 */
#include "parameterrules.h"

#include <cmath>

namespace zr::config {

void applyModeRule(ObservedConfig& config)
{
    ChangeBatch action(config);
    // A missing work mode counts as normal.
    if (config.record().numberOr("workMode", 0) == 0) {
        config.set("enTxNoAck", 1);
        config.set("enDPL", 0);
        config.set("rxMode", 2);
    } else {
        config.set("enDPL", 1);
        config.set("rxMode", 0);
    }
    config.set("txMode", 0);
}

void applyChip0WorkModeRule(ObservedConfig& config)
{
    if (config.record().number("chipMode") != 0)
        return;
    ChangeBatch action(config);
    if (config.record().number("workMode") == 0)
        config.set("enDPL", 0);
    config.set("scrSkipAddr", 0);
    config.set("crcSkipAddr", 0);
}

void applyChipModeEndian(ObservedConfig& config)
{
    const auto chipMode = config.record().number("chipMode");
    if (chipMode == 0 || chipMode == 1)
        config.set("endian", 1);
}

std::optional<std::string> checkAutoDelay(ObservedConfig& config)
{
    const FieldValue& delay = config.record().value("autoDelayUs");
    if (!delay.is_number())
        return std::nullopt;
    if (std::fmod(delay.get<double>(), 250.0) == 0.0)
        return std::nullopt;
    // The write comes before the return, so the caller gets the message with the field already 0.
    config.set("autoDelayUs", 0);
    return std::string(kAutoDelayMessage);
}

} // namespace zr::config
