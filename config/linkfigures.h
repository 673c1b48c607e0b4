#pragma once
// What the settings mean on air, for the side the configuration is: packet and (in enhance
// mode) acknowledgement times, and for an enhance-mode transmitter the worst-case transfer and the
// payload rates, from the chip's framing and the handshake as the timing rule models them
// (internal/airtime.h holds the formulas).
#include "config/chipconfig.h"

#include <optional>

namespace zr::config {

struct LinkFigures {
    // One packet in µs: on a transmitter the one it sends, `txLen` bytes at `txAddrWidth`; on a
    // receiver the one it receives, `rxLen` bytes at `rxAddrWidth`. Nothing when the chip mode
    // or the data rate names no framing.
    std::optional<double> packetUs;
    // Enhance mode only, normal mode answering nothing: the acknowledgement as the timing rule
    // models the answer, at the same address width: the `rxLen` bytes a transmitter waits for,
    // the `txLen` bytes a receiver sends back.
    std::optional<double> ackUs;
    // An enhance-mode transmitter only: one transfer with every retransmission used, in µs, and
    // the largest payload rates in kbit/s, packets sent back to back with the handshake's
    // acknowledgement after each and without. Nothing either without an SPI clock, which the
    // handshake's delay needs.
    std::optional<double> worstTransferUs;
    std::optional<double> rateWithAckKbps;
    std::optional<double> rateWithoutAckKbps;

    friend bool operator==(const LinkFigures&, const LinkFigures&) = default;
};

// The figures of a configuration; a field without a value counts as 0.
LinkFigures linkFiguresOf(const ChipConfig& config);

} // namespace zr::config
