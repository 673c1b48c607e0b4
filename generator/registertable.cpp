/*
 * Describes the ZR540 registers as one table and computes register values from it. buildTable
 * makes a row per register with its address, size, purpose and bit fields; a field that a
 * configuration sets carries a function from RadioSettings to its number, and some carry a second
 * one that leads back to the setting. registerTable builds the rows on its first call and hands
 * out views of that one constant list, which findRegister searches. registerValueOf shifts the
 * numbers of a row's fields into place, and fieldReadFrom names the setting a field can be read
 * back into.
 */
#include "generator/registertable.h"

#include <algorithm>
#include <fmt/format.h>

namespace zr::generator {

namespace {

namespace key = config::key;
using S = RadioSettings;
using V = std::uint64_t;

BitField reserved(int high, int low)
{
    // With no value function, registerValueOf passes over the field and its bits stay 0.
    return {kReservedField, high, low, {}, "0", nullptr};
}

// One byte field of a register the chip fills at run time.
BitField runtime(std::string_view name, int high, int low, std::string_view formed)
{
    // Neither a source nor a value function: the configuration adds nothing to these bits, and
    // fieldReadFrom gives nothing for them.
    return {name, high, low, {}, formed, nullptr};
}

// Byte `Byte` of an address, Addr[39:32] first: the transmit address for pipe -1.
template <int Pipe, int Byte>
V addressByte(const S& s)
{
    // The choice must be made at compile time: with Pipe -1 the other branch would index rxPipes
    // with -1.
    if constexpr (Pipe < 0)
        return static_cast<V>(s.txAddr[Byte]);
    else
        return static_cast<V>(s.rxPipes[Pipe].bytes[Byte]);
}

// The five bytes of an address register as BYTE0 (Addr[39:32], sent first) ... BYTE4.
template <int Pipe>
std::vector<BitField> addressBytes()
{
    static constexpr std::string_view kNames[] = {"BYTE0", "BYTE1", "BYTE2", "BYTE3", "BYTE4"};
    // Pipe and byte are template arguments, so each entry is a plain function that needs no
    // captured state. The order must match kNames, because the loop pairs the two arrays by index.
    static constexpr V (*kBytes[])(const S&) = {&addressByte<Pipe, 0>, &addressByte<Pipe, 1>,
                                                &addressByte<Pipe, 2>, &addressByte<Pipe, 3>,
                                                &addressByte<Pipe, 4>};
    std::vector<BitField> fields;
    for (std::size_t i = 0; i < 5; ++i) {
        // Byte 0 lands in bits 39:32 and byte 4 in bits 7:0, so the address reads from left to
        // right in the 40-bit register value.
        const int high = 39 - 8 * static_cast<int>(i);
        // The transmit address and pipe 0 come from the form's byte texts, pipes 1 to 5 from
        // the multi-pipe editor.
        if constexpr (Pipe < 0) {
            fields.push_back({kNames[i], high, high - 7, {key::txAddrBytes[i]},
                              "the byte text as a byte (empty: 0xCC)", kBytes[i]});
        } else if constexpr (Pipe == 0) {
            fields.push_back({kNames[i], high, high - 7, {key::rxAddrBytes[i]},
                              "the byte text as a byte (empty: 0xCC)", kBytes[i]});
        } else {
            // All five bytes name the same key, the whole pipe list, so fieldReadFrom declines
            // them, while the bytes of TX_ADDR and pipe 0 each lead to a key of their own.
            fields.push_back({kNames[i], high, high - 7, {key::rxAddr}, "the pipe's byte (empty: 0xCC)", kBytes[i]});
        }
    }
    return fields;
}

// A receive pipe's enable bit: pipe 0 by its flag, pipes 1 to 5 only with multi-pipe on.
template <int Pipe>
BitField pipeEnable()
{
    static constexpr std::string_view kNames[] = {"EN_P0", "EN_P1", "EN_P2", "EN_P3", "EN_P4", "EN_P5"};
    // rxAddr has to stay first: fieldReadFrom looks at the front source and skips the field on
    // seeing it, since one enable bit does not make up the whole pipe list.
    std::vector<config::FieldKey> sources {key::rxAddr};
    if (Pipe > 0)
        sources.push_back(key::enMultiPipe);
    // The bit comes from pipeListens, which EN_RXADDR's summary text uses too, so the two agree. A
    // pipe from 1 to 5 whose flag is true still gives 0 while enMultiPipe is 0.
    return {kNames[Pipe], Pipe, Pipe, std::move(sources),
            Pipe == 0 ? "1 when pipe 0's flag is true" : "1 when the pipe's flag is true and `enMultiPipe` is 1",
            [](const S& s) -> V { return s.pipeListens(Pipe) ? 1 : 0; }};
}

// Rows ascend by address, which is not the order of writing: CONFIG stands first here but is
// written last. In the one-byte rows the fields run from bit 7 down to bit 0 without gaps, gaps in
// use being filled by reserved fields. Rows that hold configured values pass true after the
// fields; the run-time rows from STATUS on leave it out. A second function on a field turns its
// number back into the setting's units.
std::vector<RegisterInfo> buildTable()
{
    std::vector<RegisterInfo> t;
    // A receiver in chip mode 2 gives 2 << 2 | 1 << 1 | 1 = 0x0B; a transmitter in chip mode 0
    // gives 0x01. PWR_UP has a value but no source, so it is 1 for every configuration and no
    // setting is read from it.
    t.push_back({"CONFIG", 0x00, 1, "power, role and chip mode; written last",
                 {reserved(7, 4),
                  {"CHIP_MODE", 3, 2, {key::chipMode}, "0 K3M, 1 VX1, 2 VX2", [](const S& s) -> V { return s.chipMode; }},
                  {"PRIM_RX", 1, 1, {key::trxMode}, "1 for the receiver (`trxMode` 0), 0 for the transmitter",
                   [](const S& s) -> V { return s.isTransmitter() ? 0 : 1; }, [](int v) { return v ? 0 : 1; }},
                  {"PWR_UP", 0, 0, {}, "1 (the last write powers the radio up)", [](const S&) -> V { return 1; }}},
                 true, [](const S& s) {
                     // Repeats the inversion of the PRIM_RX field above; change both together, or
                     // the summary will contradict the value.
                     const int primRx = s.isTransmitter() ? 0 : 1;
                     return fmt::format("PWR_UP=1 PRIM_RX={} CHIP_MODE={}", primRx, s.chipMode);
                 }});
    // Channel 2410 is stored as 10 (0x0A), and the second function adds the 2400 back. The channel
    // must not be below 2400: 2399 would become -1 and be masked to 0x7F.
    t.push_back({"RF_CH", 0x01, 1, "RF channel, 2400 MHz + CH",
                 {reserved(7, 7), {"CH", 6, 0, {key::channel}, "`channel` − 2400 (0 to 85)",
                                   [](const S& s) -> V { return static_cast<V>(s.channel - 2400); },
                                   [](int v) { return v + 2400; }}},
                 true, [](const S& s) { return fmt::format("CH={}: {} MHz", s.channel - 2400, s.channel); }});
    // Data rate 2, power 9 and coding 1 give 1 << 6 | 9 << 2 | 2 = 0x66.
    t.push_back({"RF_SETUP", 0x02, 1, "data rate, output power, coding",
                 {{"CODING", 7, 6, {key::s2S8Mode}, "0 S0, 1 S2, 2 S8", [](const S& s) -> V { return s.s2S8Mode; }},
                  {"PWR", 5, 2, {key::txPower}, "output power in dBm, 0 to 9", [](const S& s) -> V { return s.txPower; }},
                  {"DR", 1, 0, {key::dataRate}, "0 1 Mbit/s, 1 2 Mbit/s, 2 250 kbit/s",
                   [](const S& s) -> V { return s.dataRate; }}},
                 true, [](const S& s) { return fmt::format("DR={} PWR={} CODING={}", s.dataRate, s.txPower, s.s2S8Mode); }});
    // CRC length 2 with whitening on, big endian and both skips off gives 0x20 | 0x08 | 0x02 =
    // 0x2A.
    t.push_back({"PKT_CTRL", 0x03, 1, "CRC length, whitening, address skips, endian",
                 {reserved(7, 6),
                  {"ENDIAN", 5, 5, {key::endian}, "0 little, 1 big", [](const S& s) -> V { return s.endian; }},
                  {"SCR_SKIP_ADDR", 4, 4, {key::scrSkipAddr}, "0/1", [](const S& s) -> V { return s.scrSkipAddr; }},
                  {"EN_WHITE", 3, 3, {key::enWhite}, "0/1", [](const S& s) -> V { return s.enWhite; }},
                  {"CRC_SKIP_ADDR", 2, 2, {key::crcSkipAddr}, "0/1", [](const S& s) -> V { return s.crcSkipAddr; }},
                  {"CRC_LEN", 1, 0, {key::crc}, "CRC bytes, 0 to 3", [](const S& s) -> V { return s.crc; }}},
                 true, [](const S& s) {
                     return fmt::format("CRC_LEN={} CRC_SKIP_ADDR={} EN_WHITE={} SCR_SKIP_ADDR={} ENDIAN={}", s.crc,
                                        s.crcSkipAddr, s.enWhite, s.scrSkipAddr, s.endian);
                 }});
    // Takes whiteInit as it is, without looking at the chip mode, so the settings must already
    // hold the seed to send; the form's own byte for K3M is kept apart in ownWhiteInit.
    t.push_back({"WHITE_INIT", 0x04, 1, "whitening generator seed",
                 {{"SEED", 7, 0, {key::whiteInit}, "the seed byte (0x7F in chip mode K3M)",
                   [](const S& s) -> V { return s.whiteInit; }}},
                 true, [](const S& s) { return fmt::format("seed 0x{:02X}", s.whiteInit); }});
    // The default settings give 0x04, as only enTxNoAck is on; enhance mode with EN_DPL added
    // gives 0x07.
    t.push_back({"ENH_CTRL", 0x05, 1, "enhance mode and its options",
                 {reserved(7, 5),
                  {"EN_RXPL_LIMIT", 4, 4, {key::enRxPlLenLimit}, "0/1", [](const S& s) -> V { return s.enRxPlLenLimit; }},
                  {"EN_MANU_PID", 3, 3, {key::enManuPid}, "0/1", [](const S& s) -> V { return s.enManuPid; }},
                  {"EN_TX_NOACK", 2, 2, {key::enTxNoAck}, "0/1", [](const S& s) -> V { return s.enTxNoAck; }},
                  {"EN_DPL", 1, 1, {key::enDPL}, "0/1", [](const S& s) -> V { return s.enDPL; }},
                  {"EN_ENH", 0, 0, {key::workMode}, "0 normal, 1 enhance", [](const S& s) -> V { return s.workMode; }}},
                 true, [](const S& s) {
                     return fmt::format("EN_ENH={} EN_DPL={} EN_TX_NOACK={} EN_MANU_PID={} EN_RXPL_LIMIT={}",
                                        s.workMode, s.enDPL, s.enTxNoAck, s.enManuPid, s.enRxPlLenLimit);
                 }});
    // The widths are stored as plain byte counts, so 5 and 5 give 0x55. They do not alter the
    // address rows below, which keep five bytes at any width.
    t.push_back({"ADDR_WIDTH", 0x06, 1, "transmit and receive address widths",
                 {reserved(7, 7),
                  {"RX_AW", 6, 4, {key::rxAddrWidth}, "2 to 5 bytes", [](const S& s) -> V { return s.rxAddrWidth; }},
                  reserved(3, 3),
                  {"TX_AW", 2, 0, {key::txAddrWidth}, "2 to 5 bytes", [](const S& s) -> V { return s.txAddrWidth; }}},
                 true, [](const S& s) { return fmt::format("TX_AW={} RX_AW={} bytes", s.txAddrWidth, s.rxAddrWidth); }});
    t.push_back({"TRX_MODE", 0x07, 1, "receive and transmit mode codes",
                 {reserved(7, 4),
                  {"TX_MODE", 3, 2, {key::txMode}, "0 to 3", [](const S& s) -> V { return s.txMode; }},
                  {"RX_MODE", 1, 0, {key::rxMode}, "0 to 3", [](const S& s) -> V { return s.rxMode; }}},
                 true, [](const S& s) { return fmt::format("RX_MODE={} TX_MODE={}", s.rxMode, s.txMode); }});
    // Pipe n owns bit n, so the pipes are listed from 5 down to 0 to keep the fields in descending
    // bit order.
    t.push_back({"EN_RXADDR", 0x08, 1, "receive pipes that listen",
                 {reserved(7, 6), pipeEnable<5>(), pipeEnable<4>(), pipeEnable<3>(), pipeEnable<2>(), pipeEnable<1>(),
                  pipeEnable<0>()},
                 true, [](const S& s) {
                     // Builds the same mask as the six fields: pipes 0 and 2 listening give 0x05.
                     int bits = 0;
                     for (int pipe = 0; pipe < 6; ++pipe)
                         bits |= s.pipeListens(pipe) ? 1 << pipe : 0;
                     return fmt::format("pipes 0x{:02X}", bits);
                 }});
    // Four bits hold at most 15; a count of 16 would be masked to 0.
    t.push_back({"RETR_CTRL", 0x09, 1, "automatic retransmission count",
                 {reserved(7, 4), {"ARC", 3, 0, {key::autoMaxCnt}, "1 to 15", [](const S& s) -> V { return s.autoMaxCnt; }}},
                 true, [](const S& s) { return fmt::format("ARC={} retransmissions", s.autoMaxCnt); }});
    // The division drops any remainder, so only multiples of 250 survive the way there and back:
    // 500 becomes 2 and returns as 500, while 300 becomes 1 and returns as 250. The top value,
    // 4000 us, is 16 and needs the fifth bit.
    t.push_back({"AUTO_DELAY", 0x0A, 1, "delay between retransmissions, 250 us steps",
                 {reserved(7, 5), {"ARD", 4, 0, {key::autoDelayUs}, "`autoDelayUs` ÷ 250 (0 to 16)",
                                   [](const S& s) -> V { return static_cast<V>(s.autoDelayUs / 250); },
                                   [](int v) { return v * 250; }}},
                 true, [](const S& s) { return fmt::format("ARD={}: {} us", s.autoDelayUs / 250, s.autoDelayUs); }});
    t.push_back({"TX_PL_LEN", 0x0B, 1, "transmit payload length",
                 {{"LEN", 7, 0, {key::txLen}, "0 to 128", [](const S& s) -> V { return s.txLen; }}},
                 true, [](const S& s) { return fmt::format("{} bytes", s.txLen); }});
    t.push_back({"RX_PL_LEN", 0x0C, 1, "receive payload length",
                 {{"LEN", 7, 0, {key::rxLen}, "0 to 128", [](const S& s) -> V { return s.rxLen; }}},
                 true, [](const S& s) { return fmt::format("{} bytes", s.rxLen); }});
    t.push_back({"LEN_FILTER", 0x0D, 1, "received length filter",
                 {reserved(7, 2), {"MODE", 1, 0, {key::lengthFilterMode}, "0 off, 1 equal, 2 longer, 3 shorter than RX_PL_LEN",
                                   [](const S& s) -> V { return s.lengthFilterMode; }}},
                 true, [](const S& s) { return fmt::format("MODE={}", s.lengthFilterMode); }});
    // A timeout of 1000 us is 0x03E8: 0xE8 goes here and 0x03 into RX_TIMEOUT_H. Both rows show
    // the full time in their summary, since one byte alone says little.
    t.push_back({"RX_TIMEOUT_L", 0x0E, 1, "acknowledgement timeout in us, low byte",
                 {{"TIMEOUT_L", 7, 0, {key::rxTimeoutUs}, "`rxTimeoutUs` bits 7:0 (µs)",
                   [](const S& s) -> V { return static_cast<V>(s.rxTimeoutUs & 0xFF); }}},
                 true, [](const S& s) { return fmt::format("{} us", s.rxTimeoutUs); }});
    // The way back yields only this byte's share of the time: 0x03 becomes 768, and the low byte's
    // 232 must be added to reach 1000.
    t.push_back({"RX_TIMEOUT_H", 0x0F, 1, "acknowledgement timeout in us, high byte",
                 {{"TIMEOUT_H", 7, 0, {key::rxTimeoutUs}, "`rxTimeoutUs` bits 15:8 (0 to 65535 µs in all)",
                   [](const S& s) -> V { return static_cast<V>(s.rxTimeoutUs >> 8); }, [](int v) { return v << 8; }}},
                 true, [](const S& s) { return fmt::format("{} us", s.rxTimeoutUs); }});
    t.push_back({"TRX_DELAY_L", 0x10, 1, "turnaround delay in us, low byte",
                 {{"DELAY_L", 7, 0, {key::tRxDelayTimeUs}, "`tRxDelayTimeUs` bits 7:0 (µs)",
                   [](const S& s) -> V { return static_cast<V>(s.tRxDelayTimeUs & 0xFF); }}},
                 true, [](const S& s) { return fmt::format("{} us", s.tRxDelayTimeUs); }});
    // Has seven bits where RX_TIMEOUT_H has eight, so the delay ends at 32767 us (0x7FFF, split
    // into 0x7F and 0xFF); a larger one would lose its top bit in the mask.
    t.push_back({"TRX_DELAY_H", 0x11, 1, "turnaround delay in us, high byte",
                 {reserved(7, 7), {"DELAY_H", 6, 0, {key::tRxDelayTimeUs}, "`tRxDelayTimeUs` bits 14:8 (0 to 32767 µs in all)",
                                   [](const S& s) -> V { return static_cast<V>(s.tRxDelayTimeUs >> 8); },
                                   [](int v) { return v << 8; }}},
                 true, [](const S& s) { return fmt::format("{} us", s.tRxDelayTimeUs); }});
    t.push_back({"HDR_CTRL", 0x12, 1, "number of header bytes",
                 {reserved(7, 2), {"NUM", 1, 0, {key::bleHeadNum}, "0 to 2", [](const S& s) -> V { return s.bleHeadNum; }}},
                 true, [](const S& s) { return fmt::format("{} header bytes", s.bleHeadNum); }});
    // HDR0 and HDR1 get their bytes whatever HDR_CTRL says, even when NUM is 0.
    t.push_back({"HDR0", 0x13, 1, "header byte 0",
                 {{"HDR0", 7, 0, {key::bleHead0}, "hex text as a byte (empty: 0xCC)",
                   [](const S& s) -> V { return s.bleHead0; }}},
                 true, [](const S& s) { return fmt::format("0x{:02X}", s.bleHead0); }});
    t.push_back({"HDR1", 0x14, 1, "header byte 1",
                 {{"HDR1", 7, 0, {key::bleHead1}, "hex text as a byte (empty: 0xCC)",
                   [](const S& s) -> V { return s.bleHead1; }}},
                 true, [](const S& s) { return fmt::format("0x{:02X}", s.bleHead1); }});
    t.push_back({"WL_OFFSET", 0x15, 1, "white-list offset",
                 {{"OFFSET", 7, 0, {key::whilteListOffset}, "0 to 255",
                   [](const S& s) -> V { return s.whiteListOffset; }}},
                 true, [](const S& s) { return fmt::format("offset {}", s.whiteListOffset); }});
    // Length 15 with match mode 3 gives 0xF3; the default length 1 with mode 0 gives 0x10.
    t.push_back({"WL_CTRL", 0x16, 1, "white-list match mode and length",
                 {{"LEN", 7, 4, {key::whilteListLen}, "0 to 15", [](const S& s) -> V { return s.whiteListLen; }},
                  reserved(3, 2),
                  {"MATCH", 1, 0, {key::whilteListMatchMode}, "0 to 3",
                   [](const S& s) -> V { return s.whiteListMatchMode; }}},
                 true, [](const S& s) { return fmt::format("MATCH={} LEN={}", s.whiteListMatchMode, s.whiteListLen); }});
    // The address rows carry no summary function. Their value spans 40 bits, so it needs the
    // 64-bit type: five bytes of 0xCC give 0xCCCCCCCCCC.
    t.push_back({"TX_ADDR", 0x20, 5, "transmit address, Addr[39:32] first", addressBytes<-1>(), true});
    t.push_back({"RX_ADDR_P0", 0x21, 5, "pipe 0 receive address", addressBytes<0>(), true});
    t.push_back({"RX_ADDR_P1", 0x22, 5, "pipe 1 receive address", addressBytes<1>(), true});
    t.push_back({"RX_ADDR_P2", 0x23, 5, "pipe 2 receive address", addressBytes<2>(), true});
    t.push_back({"RX_ADDR_P3", 0x24, 5, "pipe 3 receive address", addressBytes<3>(), true});
    t.push_back({"RX_ADDR_P4", 0x25, 5, "pipe 4 receive address", addressBytes<4>(), true});
    t.push_back({"RX_ADDR_P5", 0x26, 5, "pipe 5 receive address", addressBytes<5>(), true});
    // From here on no field has a value function, so registerValueOf returns 0 for these rows
    // whatever the settings are; that 0 is not a value to expect from the chip.
    t.push_back({"STATUS", 0x30, 1, "TX_DONE, RX_READY, MAX_RETRY, RX_PIPE; write 1 to clear",
                 {reserved(7, 6), runtime("RX_PIPE", 5, 3, "the pipe of the waiting payload"),
                  runtime("MAX_RETRY", 2, 2, "no acknowledgement after the last retransmission"),
                  runtime("RX_READY", 1, 1, "a payload waits in RX_FIFO"),
                  runtime("TX_DONE", 0, 0, "payload sent (and acknowledged in enhance mode)")}});
    t.push_back({"COMMAND", 0x31, 1, "START_TX, START_RX, FLUSH_TX, FLUSH_RX, STANDBY",
                 {reserved(7, 5), runtime("STANDBY", 4, 4, "stop sending or listening"),
                  runtime("FLUSH_RX", 3, 3, "empty RX_FIFO"), runtime("FLUSH_TX", 2, 2, "empty TX_FIFO"),
                  runtime("START_RX", 1, 1, "listen on the enabled pipes"),
                  runtime("START_TX", 0, 0, "send the payload in TX_FIFO")}});
    t.push_back({"RX_LEN", 0x32, 1, "length of the received payload",
                 {runtime("LEN", 7, 0, "bytes of the payload in RX_FIFO")}});
    // The size is that of the register, not of the payload: a burst passes all its bytes through
    // this one address.
    t.push_back({"TX_FIFO", 0x38, 1, "transmit payload, burst write", {runtime("DATA", 7, 0, "payload bytes")}});
    t.push_back({"RX_FIFO", 0x39, 1, "received payload, burst read", {runtime("DATA", 7, 0, "payload bytes")}});
    return t;
}

} // namespace

std::optional<config::FieldKey> fieldReadFrom(const BitField& field)
{
    // The front source stands for the field: CH leads to key::channel. PWR_UP, reserved and
    // run-time fields fall out for having no source or no meaning, pipe enables and the bytes of
    // pipes 1 to 5 for naming the whole pipe list.
    if (field.isReserved() || field.sources.empty() || field.sources.front() == config::key::rxAddr)
        return std::nullopt;
    return field.sources.front();
}

std::string BitField::bitsText() const
{
    // CHIP_MODE gives 3:2, while the single-bit PRIM_RX gives just 1.
    return high == low ? fmt::format("{}", low) : fmt::format("{}:{}", high, low);
}

std::span<const RegisterInfo> registerTable()
{
    // Built once, on the first call, and the language makes that safe when several threads arrive
    // together. The vector is const afterwards, so spans and pointers into it stay valid until the
    // program shuts down.
    static const std::vector<RegisterInfo> table = buildTable();
    return table;
}

const RegisterInfo* findRegister(std::string_view name)
{
    const auto table = registerTable();
    // The name must match exactly, including case.
    const auto it = std::find_if(table.begin(), table.end(), [&](const RegisterInfo& r) { return r.name == name; });
    // The pointer leads into the static vector behind the span, so it outlives the local view; an
    // unknown name gives null, which the caller has to check for.
    return it == table.end() ? nullptr : &*it;
}

std::uint64_t registerValueOf(const RegisterInfo& reg, const RadioSettings& settings)
{
    std::uint64_t value = 0;
    for (const BitField& field : reg.fields) {
        // Reserved and run-time fields leave their bits 0.
        if (!field.valueOf)
            continue;
        // Shifting a 64-bit one by 64 is undefined in C++, so a field of full width takes the
        // all-ones mask directly. For width 3 the mask is (1 << 3) - 1 = 7.
        const std::uint64_t mask = field.width() >= 64 ? ~0ULL : (1ULL << field.width()) - 1;
        // The mask is applied before the shift, so a number too large for its field loses its high
        // bits instead of spilling into the neighbouring field. The OR relies on the fields of a
        // row not overlapping.
        value |= (field.valueOf(settings) & mask) << field.low;
    }
    return value;
}

} // namespace zr::generator
