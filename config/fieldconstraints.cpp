#include "fieldconstraints.h"

#include <algorithm>
#include <array>

namespace zr::config {

namespace {

// Controls that only mean something in enhance mode.
constexpr std::array<std::string_view, 6> kEnhanceOnly = {
    "enDPL", "enTxNoAck", "tRxDelayTimeUs", "rxTimeoutUs", "autoDelayUs", "autoMaxCnt",
};

bool isEnhance(const ChipConfig& config)
{
    return config.numberOr("workMode", 0) != 0;
}

} // namespace

bool isFieldEditable(const ChipConfig& config, std::string_view key)
{
    if (std::find(kEnhanceOnly.begin(), kEnhanceOnly.end(), key) != kEnhanceOnly.end())
        return isEnhance(config);
    const int chipMode = config.numberOr("chipMode", 0);
    if (key == "endian")
        return chipMode != 0 && chipMode != 1;
    if (key == "crcSkipAddr")
        return chipMode != 0;
    return true;
}

NumberBounds numberBoundsOf(const ChipConfig& config, std::string_view key)
{
    const int payloadMax = isEnhance(config) ? 64 : 128;
    if (key == "channel")
        return {2400, 2485};
    if (key == "txPower")
        return {0, 9};
    if (key == "txLen" || key == "rxLen")
        return {0, payloadMax};
    if (key == "tRxDelayTimeUs")
        return {0, 32767};
    if (key == "rxTimeoutUs")
        return {0, 65535};
    if (key == "autoDelayUs")
        return {0, 4000};
    if (key == "autoMaxCnt")
        return {1, 15};
    if (key == "txAddrWidth" || key == "rxAddrWidth")
        return {2, 5};
    return {};
}

int clampToBounds(int value, const NumberBounds& bounds)
{
    if (bounds.min && value < *bounds.min)
        return *bounds.min;
    if (bounds.max && value > *bounds.max)
        return *bounds.max;
    return value;
}

} // namespace zr::config
