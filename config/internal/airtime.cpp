/*
 * Stateless arithmetic for packet times and rates: the two lookups turn mode codes into framing
 * and bit rate, which `onAirUs` combines into a time that the transfer and rate formulas can take
 * as input.
 */
#include "config/internal/airtime.h"

namespace zr::config {

std::optional<ChipFraming> framingOf(int chipMode)
{
    switch (chipMode) {
    case 0: return ChipFraming {3, 10};
    case 1: return ChipFraming {1, 9};
    case 2: return ChipFraming {1, 10};
    default: return std::nullopt;
    }
}

std::optional<double> bitsPerSecondOf(int dataRate)
{
    switch (dataRate) {
    case 0: return 1000000.0;
    case 1: return 2000000.0;
    case 2: return 250000.0;
    default: return std::nullopt;
    }
}

double onAirUs(const ChipFraming& framing, double addrWidth, double payloadBytes, double crcBytes,
               double bitsPerSecond)
{
    // Chip mode 1 with 5 address, 32 payload and 2 CRC bytes gives 40 × 8 + 9 = 329 bits, or about
    // 329 µs at 1 Mbit/s.
    double bits = (framing.preambleBytes + addrWidth + payloadBytes + crcBytes) * 8 + framing.flagBits;
    double t = bits / bitsPerSecond;
    t = t * 1;
    t = t * 1000;
    t = t * 1000;
    return t;
}

double fifoWriteUs(double payloadBytes, double spiClkMHz)
{
    double t = payloadBytes * 8;
    t = t / (spiClkMHz * 1000 * 1000);
    t = t * 1000;
    t = t * 1000;
    return t;
}

double worstTransferUs(double packetUs, int autoMaxCnt, double rxTimeoutUs, double autoDelayUs)
{
    return (autoMaxCnt + 1) * (packetUs + rxTimeoutUs) + autoMaxCnt * autoDelayUs;
}

double payloadRateKbps(double payloadBytes, double cycleUs)
{
    // Bits per µs times 1000 is kbit/s: 32 bytes every 320 µs give 800.
    return payloadBytes * 8 / cycleUs * 1000;
}

} // namespace zr::config
