#include "config/linkfigures.h"

#include "config/internal/airtime.h"

#include <cmath>

namespace zr::config {

LinkFigures linkFiguresOf(const ChipConfig& config)
{
    const auto field = [&](FieldKey key) { return static_cast<double>(config.numberOr(key, 0)); };
    const auto framing = framingOf(config.numberOr(key::chipMode, 0));
    const auto rate = bitsPerSecondOf(config.numberOr(key::dataRate, 0));
    if (!framing || !rate)
        return {};

    // A receiver gets `rxLen` bytes at its own address width and answers with `txLen`.
    const bool transmitter = config.numberOr(key::trxMode, 0) == 1;
    const double addrWidth = field(transmitter ? key::txAddrWidth : key::rxAddrWidth);
    const double packetBytes = field(transmitter ? key::txLen : key::rxLen);
    const double answerBytes = field(transmitter ? key::rxLen : key::txLen);
    LinkFigures figures;
    figures.packetUs = onAirUs(*framing, addrWidth, packetBytes, field(key::crc), *rate);
    // Only enhance mode answers a packet.
    if (config.numberOr(key::workMode, 0) != 1)
        return figures;
    figures.ackUs = onAirUs(*framing, addrWidth, answerBytes, field(key::crc), *rate);
    if (!transmitter)
        return figures;
    // The receiver answers once its host has moved the answer's payload into the FIFO.
    const double answerDelayUs = fifoWriteUs(answerBytes, field(key::spiClk));
    if (!std::isfinite(answerDelayUs))
        return figures;
    figures.worstTransferUs = worstTransferUs(*figures.packetUs, config.numberOr(key::autoMaxCnt, 0),
                                              field(key::rxTimeoutUs), field(key::autoDelayUs));
    figures.rateWithAckKbps =
        payloadRateKbps(packetBytes, *figures.packetUs + kTurnaroundUs + answerDelayUs + *figures.ackUs);
    figures.rateWithoutAckKbps = payloadRateKbps(packetBytes, *figures.packetUs);
    return figures;
}

} // namespace zr::config
