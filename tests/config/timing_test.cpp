/*
 * Checks the handshake timing computed from a configuration: a timeout for an enhance-mode
 * transmitter, a delay for an enhance-mode receiver, and 0 for the value that does not apply. A
 * table of small changes to one base configuration feeds computeHandshakeTiming directly, and a
 * clock of zero must give an empty value. The last test goes through applyTimingRule, which writes
 * the results into an observed configuration.
 */
#include "config/internal/timing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zr::config;

namespace {

struct TimingCase {
    std::string name;
    std::vector<std::pair<FieldKey, FieldValue>> inputs; // over preset 3 (K3M transmitter, enhance)
    int rxTimeoutUs;
    int tRxDelayTimeUs;
};

ChipConfig preset3With(const std::vector<std::pair<FieldKey, FieldValue>>& inputs)
{
    auto config = ChipConfig::withDefaults();
    for (const auto& [key, value] :
         std::vector<std::pair<FieldKey, FieldValue>> {{key::chipMode, 0}, {key::trxMode, 1}, {key::workMode, 1},
                                                          {key::dataRate, 0}, {key::crc, 2}, {key::spiClk, 1},
                                                          {key::txLen, 32}, {key::rxLen, 32}, {key::txAddrWidth, 5}})
        config.set(key, value);
    // Set after the base so that a case wins over it: trxMode 0 turns the transmitter into a
    // receiver.
    for (const auto& [key, value] : inputs)
        config.set(key, value);
    return config;
}

} // namespace

// The worked values of the timing, including two where double arithmetic taken left to right
// lands just below the exact result: a reordered or exact computation gives 818 and 308.
TEST(Timing, ReproducesTheWorkedValuesWithDoubleArithmetic)
{
    // Fractions are cut off, not rounded. The receiver rows follow 8.8 us per txLen byte at spiClk
    // 1: 32 bytes give 281.6, kept as 281, and spiClk 2 halves that to 140.8, kept as 140. For the
    // transmitter, 32 rxLen bytes account for 802 - 290 = 512 us.
    const std::vector<TimingCase> cases = {
        {"transmitter, preset 3", {}, 802, 0},
        {"transmitter, chip mode 1", {{key::chipMode, 1}}, 785, 0},
        {"transmitter, chip mode 2", {{key::chipMode, 2}}, 786, 0},
        {"transmitter, 2 Mbit/s", {{key::dataRate, 1}}, 629, 0},
        {"transmitter, 250 kbit/s", {{key::dataRate, 2}}, 1840, 0},
        {"transmitter, SPI 8 MHz", {{key::spiClk, 8}}, 578, 0},
        {"transmitter, txAddrWidth 3", {{key::txAddrWidth, 3}}, 786, 0},
        {"transmitter, 250 kbit/s crc 3 rxLen 64", {{key::dataRate, 2}, {key::crc, 3}, {key::rxLen, 64}}, 3152, 0},
        {"transmitter, rxLen 0", {{key::rxLen, 0}}, 290, 0},
        {"transmitter, inexact 817", {{key::crc, 0}, {key::txAddrWidth, 3}, {key::rxLen, 35}}, 817, 0},
        {"transmitter ignores txLen and rxAddrWidth", {{key::txLen, 64}, {key::rxAddrWidth, 2}}, 802, 0},
        {"transmitter, emptied rxLen counts as 0", {{key::rxLen, nullptr}}, 290, 0},
        {"receiver, preset 4", {{key::trxMode, 0}}, 0, 281},
        {"receiver, SPI 2 MHz", {{key::trxMode, 0}, {key::spiClk, 2}}, 0, 140},
        {"receiver, SPI 4 MHz", {{key::trxMode, 0}, {key::spiClk, 4}}, 0, 70},
        {"receiver, SPI 8 MHz", {{key::trxMode, 0}, {key::spiClk, 8}}, 0, 35},
        {"receiver, txLen 0", {{key::trxMode, 0}, {key::txLen, 0}}, 0, 0},
        {"receiver, inexact 307", {{key::trxMode, 0}, {key::txLen, 35}}, 0, 307},
        {"receiver ignores rxLen", {{key::trxMode, 0}, {key::rxLen, 64}}, 0, 281},
        {"normal mode, transmitter", {{key::workMode, 0}}, 0, 0},
        {"normal mode, receiver", {{key::workMode, 0}, {key::trxMode, 0}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto timing = computeHandshakeTiming(preset3With(c.inputs));
        // Both results are optional, so an expected 0 also demands that a value is present.
        EXPECT_EQ(timing.rxTimeoutUs, c.rxTimeoutUs);
        EXPECT_EQ(timing.tRxDelayTimeUs, c.tRxDelayTimeUs);
    }
}

TEST(Timing, AnSpiClockOfZeroEmptiesTheFieldInsteadOfOverflowing)
{
    const auto transmitter = computeHandshakeTiming(preset3With({{key::spiClk, 0}}));
    EXPECT_EQ(transmitter.rxTimeoutUs, std::nullopt);
    EXPECT_EQ(transmitter.tRxDelayTimeUs, 0);
    // The empty value moves with the role, while the result that does not apply stays 0.
    const auto receiver = computeHandshakeTiming(preset3With({{key::spiClk, 0}, {key::trxMode, 0}}));
    EXPECT_EQ(receiver.rxTimeoutUs, 0);
    EXPECT_EQ(receiver.tRxDelayTimeUs, std::nullopt);
}

TEST(Timing, RuleOverwritesTypedValues)
{
    ObservedConfig config(preset3With({}));
    // Neither number equals the computed result, so a rule that left either field alone would fail
    // here, even for the delay a transmitter does not use.
    config.set(key::rxTimeoutUs, 1234);
    config.set(key::tRxDelayTimeUs, 99);
    applyTimingRule(config);
    EXPECT_EQ(config.record().number(key::rxTimeoutUs), 802);
    EXPECT_EQ(config.record().number(key::tRxDelayTimeUs), 0);
}
