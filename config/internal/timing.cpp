#include "config/internal/timing.h"

#include "config/internal/airtime.h"

#include <cmath>

namespace zr::config {

namespace {

// Trxesc 30 us plus Ttxsetup 70 us, before the transmitter listens.
constexpr double kSetupUs = kTurnaroundUs;
constexpr double kMarginUs = 100;

// Every step below and in onAirUs and fifoWriteUs is one double operation, taken strictly left to right as
// the timing formulas are written: the generated firmware's numbers depend on the exact
// rounding (35 bytes at 1 MHz gives 817 and 307, not 818 and 308).

std::optional<int> wholePart(double us)
{
    if (!std::isfinite(us))
        return std::nullopt;
    return static_cast<int>(std::trunc(us));
}

} // namespace

HandshakeTiming computeHandshakeTiming(const ChipConfig& config)
{
    auto field = [&](FieldKey key) { return static_cast<double>(config.numberOr(key, 0)); };
    if (config.numberOr(key::workMode, 0) != 1)
        return {0, 0};

    const double spiClk = field(key::spiClk);
    if (config.numberOr(key::trxMode, 0) == 1) {
        const auto framing = framingOf(config.numberOr(key::chipMode, 0));
        const auto rate = bitsPerSecondOf(config.numberOr(key::dataRate, 0));
        if (!framing || !rate)
            return {std::nullopt, 0};
        const double rxLen = field(key::rxLen);
        const double writeFifo = fifoWriteUs(rxLen, spiClk);
        const double onAir = onAirUs(*framing, field(key::txAddrWidth), rxLen, field(key::crc), *rate);
        return {wholePart(kSetupUs + writeFifo + onAir + kMarginUs), 0};
    }
    // The receiver delays its answer by the FIFO write time plus 10 %.
    const double writeFifo = fifoWriteUs(field(key::txLen), spiClk);
    return {0, wholePart(writeFifo * 1.1)};
}

void applyTimingRule(ObservedConfig& config)
{
    const HandshakeTiming timing = computeHandshakeTiming(config.record());
    auto valueOf = [](std::optional<int> us) { return us ? FieldValue(*us) : FieldValue(); };
    ChangeBatch action(config);
    config.set(key::rxTimeoutUs, valueOf(timing.rxTimeoutUs));
    config.set(key::tRxDelayTimeUs, valueOf(timing.tRxDelayTimeUs));
}

} // namespace zr::config
