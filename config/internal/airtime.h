#pragma once
// The chip's framing and the time a packet takes on air: the one formula the timing rule
// and the link figures both use, with the terms of each figure built on it.
#include <optional>

namespace zr::config {

struct ChipFraming {
    double preambleBytes; // P
    double flagBits;      // F: the packet control bits between the address and the payload
};

// Per chip mode: 0 K3M P = 3, F = 10; 1 VX1 P = 1, F = 9; 2 VX2 P = 1, F = 10.
std::optional<ChipFraming> framingOf(int chipMode);

// R, the data rate in bit/s: 1 000 000 for `dataRate` 0, 2 000 000 for 1, 250 000 for 2.
std::optional<double> bitsPerSecondOf(int dataRate);

// Tota = ((P + address bytes + payload bytes + CRC bytes) × 8 + F) ÷ R × 1 × 1000 × 1000, in
// µs, each step one double operation left to right (the timing rule's rounding depends on it).
double onAirUs(const ChipFraming& framing, double addrWidth, double payloadBytes, double crcBytes,
               double bitsPerSecond);

// Trxesc 30 µs plus Ttxsetup 70 µs: from the end of a packet until the other side's answer
// can start.
inline constexpr double kTurnaroundUs = 100;

// Twritefifo = payload bytes × 8 ÷ (S × 1000 × 1000) × 1000 × 1000, in µs, S the SPI clock in
// MHz: the time the receiving host takes to move the answer's payload into the chip's FIFO,
// by which the answer is delayed. Not finite for an SPI clock of 0.
double fifoWriteUs(double payloadBytes, double spiClkMHz);

// The worst case of one enhance-mode transfer, every retransmission used and none
// acknowledged: (ARC + 1) × (Tpacket + Ttimeout) + ARC × Tdelay, where ARC is `autoMaxCnt`,
// Ttimeout `rxTimeoutUs` (the wait for the acknowledgement) and Tdelay `autoDelayUs`.
double worstTransferUs(double packetUs, int autoMaxCnt, double rxTimeoutUs, double autoDelayUs);

// The payload rate in kbit/s when packets follow each other every `cycleUs`:
// payload bytes × 8 ÷ cycle × 1000. Without acknowledgements a cycle is Tpacket; with them
// it is the handshake: Tpacket + Tturnaround + Twritefifo + Tack.
double payloadRateKbps(double payloadBytes, double cycleUs);

} // namespace zr::config
