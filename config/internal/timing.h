#pragma once
// The enhance-mode handshake times: the transmitter's receive timeout and the receiver's
// turnaround delay, derived from the packet and bus parameters.
#include "config/chipconfig.h"
#include "config/observedconfig.h"

#include <array>
#include <optional>
#include <string_view>

namespace zr::config {

// The fields the timing rule reads; a change of any of them makes it run.
inline constexpr std::array<FieldKey, 10> kTimingRuleInputs = {
    key::chipMode, key::workMode, key::trxMode, key::dataRate, key::crc, key::spiClk, key::txLen, key::rxLen,
    key::txAddrWidth, key::rxAddrWidth,
};

struct HandshakeTiming {
    // Nothing when the inputs give no finite time (an SPI clock of 0, an unknown data rate
    // or chip mode); the field is then emptied.
    std::optional<int> rxTimeoutUs;
    std::optional<int> tRxDelayTimeUs;

    friend bool operator==(const HandshakeTiming&, const HandshakeTiming&) = default;
};

// Both times for the configuration; zero outside enhance mode. A field without a value
// counts as 0.
HandshakeTiming computeHandshakeTiming(const ChipConfig& config);

// Writes `rxTimeoutUs` and `tRxDelayTimeUs` of the live record.
void applyTimingRule(ObservedConfig& config);

} // namespace zr::config
