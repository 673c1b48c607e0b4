#pragma once
// What the settings mean on air: packet and acknowledgement times, and in enhance mode the
// worst-case transfer and the payload rates, from the chip's framing as the timing rule
// models it (internal/airtime.h holds the formulas).
#include "config/chipconfig.h"

#include <optional>

namespace zr::config {

struct LinkFigures {
    // One packet of `txLen` bytes at `txAddrWidth`, in µs; nothing when the chip mode or the
    // data rate names no framing.
    std::optional<double> packetUs;
    // The acknowledgement as the timing rule models the answer: it carries `rxLen` bytes when
    // this side transmits and `txLen` bytes when it receives and answers.
    std::optional<double> ackUs;
    // Enhance mode only: one transfer with every retransmission used, in µs, and the largest
    // payload rates in kbit/s, packets sent back to back with and without acknowledgements.
    std::optional<double> worstTransferUs;
    std::optional<double> rateWithAckKbps;
    std::optional<double> rateWithoutAckKbps;

    friend bool operator==(const LinkFigures&, const LinkFigures&) = default;
};

// The figures of a configuration; a field without a value counts as 0.
LinkFigures linkFiguresOf(const ChipConfig& config);

} // namespace zr::config
