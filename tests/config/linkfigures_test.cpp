// The link figures against times worked out by hand from the framing:
// bits = (P + address + payload + CRC) × 8 + F, time = bits ÷ rate; and the handshake of an
// enhance-mode transmitter: packet + 100 µs + the answer's FIFO write (its payload × 8 ÷ the SPI
// clock) + the answer.
#include "config/linkfigures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zr::config;

namespace {

struct LinkCase {
    std::string name;
    // Applied in the listed order on top of the defaults, so a case names only the fields it
    // depends on.
    std::vector<std::pair<FieldKey, FieldValue>> inputs;
    LinkFigures expected;
};

ChipConfig configWith(const std::vector<std::pair<FieldKey, FieldValue>>& inputs)
{
    auto config = ChipConfig::withDefaults();
    // Transmitter is the starting role. It is set before the inputs so that a receiver case can
    // override it with trxMode 0; set after them, it would undo that.
    config.set(key::trxMode, 1);
    for (const auto& [key, value] : inputs)
        config.set(key, value);
    return config;
}

// A figure that can't be computed is an empty optional, and its absence is checked as strictly as
// a value. The ASSERT leaves only this helper, so the caller goes on to the remaining figures.
void expectNear(const std::optional<double>& actual, const std::optional<double>& expected, const char* what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    // The tolerance is half of the third decimal, the precision to which the expected rates are
    // written.
    if (expected)
        EXPECT_NEAR(*actual, *expected, 5e-4) << what;
}

} // namespace

// The packet and the answer swap fields with the role: a transmitter sends txLen and is answered
// with rxLen, while an enhance receiver takes in rxLen at rxAddrWidth and answers with txLen. The
// worst transfer and both rates are expected only for an enhance transmitter.
TEST(LinkFigures, MatchTheHandComputedTimesAndRates)
{
    using K = std::vector<std::pair<FieldKey, FieldValue>>;
    // Expected values stand in the order packet, answer, worst transfer, rate with and rate
    // without acknowledgements. With autoMaxCnt 3 a packet goes out four times with three delays
    // between: 4 x (346 + 802) + 3 x 250 = 5342 µs. The rates count payload bits only: 32 bytes
    // are 256 bits, and 256 / (346 + 100 + 256 + 346) = 0.244275 bits per µs, or 244.275 kbit/s;
    // without the handshake, 256 / 346 gives 739.884.
    const std::vector<LinkCase> cases = {
        {"K3M 1 Mbit/s, 32 bytes, CRC 2: (3+5+32+2)*8+10 = 346 bits; normal mode answers nothing",
         K {{key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 32}, {key::rxLen, 32}, {key::crc, 2}},
         {346, {}, {}, {}, {}}},
        {"0-byte payload, CRC 0: 74 bits",
         K {{key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 0}, {key::rxLen, 0}, {key::crc, 0}},
         {74, {}, {}, {}, {}}},
        {"enhance receiver, VX1 2 Mbit/s, receives 128 bytes, CRC 3: 1105 bits; the answer of 0 bytes 81 bits",
         K {{key::workMode, 1}, {key::trxMode, 0}, {key::chipMode, 1}, {key::dataRate, 1}, {key::rxAddrWidth, 5},
            {key::txLen, 0}, {key::rxLen, 128}, {key::crc, 3}},
         {552.5, 40.5, {}, {}, {}}},
        {"VX2 250 kbit/s, 2-byte address, CRC 1: 298 bits",
         K {{key::chipMode, 2}, {key::dataRate, 2}, {key::txAddrWidth, 2}, {key::txLen, 32}, {key::rxLen, 32},
            {key::crc, 1}},
         {1192, {}, {}, {}, {}}},
        {"K3M 2 Mbit/s, 3-byte address, CRC 3: 162 bits",
         K {{key::chipMode, 0}, {key::dataRate, 1}, {key::txAddrWidth, 3}, {key::txLen, 10}, {key::rxLen, 4},
            {key::crc, 3}},
         {81, {}, {}, {}, {}}},
        {"enhance transmitter, preset 3's timing: 4 x (346 + 802) + 3 x 250; 256 bits each 346 + 100 + 256 + 346",
         K {{key::workMode, 1}, {key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 32}, {key::rxLen, 32},
            {key::crc, 2}, {key::autoMaxCnt, 3}, {key::autoDelayUs, 250}, {key::rxTimeoutUs, 802}},
         {346, 346, 5342, 244.275, 739.884}},
        {"the handshake at SPI 8 MHz: the answer's 32 bytes move into the FIFO in 32 us",
         K {{key::workMode, 1}, {key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 32}, {key::rxLen, 32},
            {key::crc, 2}, {key::spiClk, 8}, {key::autoMaxCnt, 3}, {key::autoDelayUs, 250}, {key::rxTimeoutUs, 578}},
         {346, 346, 4446, 310.680, 739.884}},
        {"an empty answer: 90 bits and no FIFO write, 256 bits each 346 + 100 + 0 + 90",
         K {{key::workMode, 1}, {key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 32}, {key::rxLen, 0},
            {key::crc, 2}, {key::autoMaxCnt, 3}, {key::autoDelayUs, 250}, {key::rxTimeoutUs, 290}},
         {346, 90, 3294, 477.612, 739.884}},
        {"250 kbit/s, a 64-byte answer at SPI 2 MHz: 904 + 100 + 256 + 2440; 16 x 904 + 15 x 4000",
         K {{key::workMode, 1}, {key::chipMode, 0}, {key::dataRate, 2}, {key::txLen, 16}, {key::rxLen, 64},
            {key::crc, 3}, {key::spiClk, 2}, {key::autoMaxCnt, 15}, {key::autoDelayUs, 4000}, {key::rxTimeoutUs, 0}},
         {904, 2440, 74464, 34.595, 141.593}},
        {"no SPI clock: no handshake, so none of the transmitter's figures",
         K {{key::workMode, 1}, {key::chipMode, 0}, {key::dataRate, 0}, {key::txLen, 32}, {key::rxLen, 32},
            {key::crc, 2}, {key::spiClk, 0}},
         {346, 346, {}, {}, {}}},
        {"enhance receiver, VX1 250 kbit/s: receives rxLen 8 at rxAddrWidth 3 (105 bits), answers txLen 16 (169 bits)",
         K {{key::workMode, 1}, {key::trxMode, 0}, {key::chipMode, 1}, {key::dataRate, 2}, {key::txAddrWidth, 4},
            {key::rxAddrWidth, 3}, {key::txLen, 16}, {key::rxLen, 8}, {key::crc, 0}, {key::autoMaxCnt, 15},
            {key::autoDelayUs, 4000}, {key::rxTimeoutUs, 0}, {key::tRxDelayTimeUs, 140}},
         {420, 676, {}, {}, {}}},
        {"normal receiver, K3M 1 Mbit/s: receives rxLen 10 at rxAddrWidth 3 (154 bits)",
         K {{key::trxMode, 0}, {key::chipMode, 0}, {key::dataRate, 0}, {key::txAddrWidth, 5}, {key::rxAddrWidth, 3},
            {key::txLen, 32}, {key::rxLen, 10}, {key::crc, 2}},
         {154, {}, {}, {}, {}}},
        {"a data rate without framing gives nothing", K {{key::dataRate, 3}, {key::workMode, 1}}, {}},
        {"a chip mode without framing gives nothing", K {{key::chipMode, 7}}, {}},
    };
    for (const auto& c : cases) {
        // The checks sit on shared lines in the helper, so the case name is what tells a failing
        // row apart.
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh default configuration, so no input carries over to the
        // next.
        const LinkFigures figures = linkFiguresOf(configWith(c.inputs));
        expectNear(figures.packetUs, c.expected.packetUs, "packet");
        expectNear(figures.ackUs, c.expected.ackUs, "acknowledgement");
        expectNear(figures.worstTransferUs, c.expected.worstTransferUs, "worst transfer");
        expectNear(figures.rateWithAckKbps, c.expected.rateWithAckKbps, "rate with acknowledgements");
        expectNear(figures.rateWithoutAckKbps, c.expected.rateWithoutAckKbps, "rate without");
    }
}
