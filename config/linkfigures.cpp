/*
 * Derives on-air times from a configuration's framing and bit rate, then builds the enhance-mode
 * transfer time and payload rates on them; a figure that does not apply stays empty.
 */
#include "config/linkfigures.h"

#include "config/internal/airtime.h"

namespace zr::config {

LinkFigures linkFiguresOf(const ChipConfig& config)
{
    const auto field = [&](FieldKey key) { return static_cast<double>(config.numberOr(key, 0)); };
    const auto framing = framingOf(config.numberOr(key::chipMode, 0));
    const auto rate = bitsPerSecondOf(config.numberOr(key::dataRate, 0));
    if (!framing || !rate)
        return {};

    const bool transmitter = config.numberOr(key::trxMode, 0) == 1;
    const double txLen = field(key::txLen);
    const double addrWidth = field(key::txAddrWidth);
    LinkFigures figures;
    figures.packetUs = onAirUs(*framing, addrWidth, txLen, field(key::crc), *rate);
    // Both directions use `txAddrWidth`; the receive address width plays no part.
    figures.ackUs = onAirUs(*framing, addrWidth, transmitter ? field(key::rxLen) : txLen, field(key::crc), *rate);
    if (config.numberOr(key::workMode, 0) != 1)
        return figures;
    // The timeout is read as stored, not computed here, so the timing rule must have run first; an
    // emptied timeout counts as 0.
    figures.worstTransferUs = worstTransferUs(*figures.packetUs, config.numberOr(key::autoMaxCnt, 0),
                                              field(key::rxTimeoutUs), field(key::autoDelayUs));
    figures.rateWithAckKbps = payloadRateKbps(txLen, *figures.packetUs + kTurnaroundUs + *figures.ackUs);
    figures.rateWithoutAckKbps = payloadRateKbps(txLen, *figures.packetUs);
    return figures;
}

} // namespace zr::config
