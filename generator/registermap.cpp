#include "registermap.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace zr::generator {

namespace {

constexpr std::array kRegisters = {
    RegisterInfo {"CONFIG", 0x00, 1, "power, role and chip mode; written last"},
    RegisterInfo {"RF_CH", 0x01, 1, "RF channel, 2400 MHz + CH"},
    RegisterInfo {"RF_SETUP", 0x02, 1, "data rate, output power, coding"},
    RegisterInfo {"PKT_CTRL", 0x03, 1, "CRC length, whitening, address skips, endian"},
    RegisterInfo {"WHITE_INIT", 0x04, 1, "whitening generator seed"},
    RegisterInfo {"ENH_CTRL", 0x05, 1, "enhance mode and its options"},
    RegisterInfo {"ADDR_WIDTH", 0x06, 1, "transmit and receive address widths"},
    RegisterInfo {"TRX_MODE", 0x07, 1, "receive and transmit mode codes"},
    RegisterInfo {"EN_RXADDR", 0x08, 1, "receive pipes that listen"},
    RegisterInfo {"RETR_CTRL", 0x09, 1, "automatic retransmission count"},
    RegisterInfo {"AUTO_DELAY", 0x0A, 1, "delay between retransmissions, 250 us steps"},
    RegisterInfo {"TX_PL_LEN", 0x0B, 1, "transmit payload length"},
    RegisterInfo {"RX_PL_LEN", 0x0C, 1, "receive payload length"},
    RegisterInfo {"LEN_FILTER", 0x0D, 1, "received length filter"},
    RegisterInfo {"RX_TIMEOUT_L", 0x0E, 1, "acknowledgement timeout in us, low byte"},
    RegisterInfo {"RX_TIMEOUT_H", 0x0F, 1, "acknowledgement timeout in us, high byte"},
    RegisterInfo {"TRX_DELAY_L", 0x10, 1, "turnaround delay in us, low byte"},
    RegisterInfo {"TRX_DELAY_H", 0x11, 1, "turnaround delay in us, high byte"},
    RegisterInfo {"HDR_CTRL", 0x12, 1, "number of header bytes"},
    RegisterInfo {"HDR0", 0x13, 1, "header byte 0"},
    RegisterInfo {"HDR1", 0x14, 1, "header byte 1"},
    RegisterInfo {"WL_OFFSET", 0x15, 1, "white-list offset"},
    RegisterInfo {"WL_CTRL", 0x16, 1, "white-list match mode and length"},
    RegisterInfo {"TX_ADDR", 0x20, 5, "transmit address, Addr[39:32] first"},
    RegisterInfo {"RX_ADDR_P0", 0x21, 5, "pipe 0 receive address"},
    RegisterInfo {"RX_ADDR_P1", 0x22, 5, "pipe 1 receive address"},
    RegisterInfo {"RX_ADDR_P2", 0x23, 5, "pipe 2 receive address"},
    RegisterInfo {"RX_ADDR_P3", 0x24, 5, "pipe 3 receive address"},
    RegisterInfo {"RX_ADDR_P4", 0x25, 5, "pipe 4 receive address"},
    RegisterInfo {"RX_ADDR_P5", 0x26, 5, "pipe 5 receive address"},
    RegisterInfo {"STATUS", 0x30, 1, "TX_DONE, RX_READY, MAX_RETRY, RX_PIPE; write 1 to clear"},
    RegisterInfo {"COMMAND", 0x31, 1, "START_TX, START_RX, FLUSH_TX, FLUSH_RX, STANDBY"},
    RegisterInfo {"RX_LEN", 0x32, 1, "length of the received payload"},
    RegisterInfo {"TX_FIFO", 0x38, 1, "transmit payload, burst write"},
    RegisterInfo {"RX_FIFO", 0x39, 1, "received payload, burst read"},
};

int addressOf(std::string_view name)
{
    for (const auto& reg : kRegisters) {
        if (reg.name == name)
            return reg.address;
    }
    return -1;
}

RegisterWrite write(std::string_view name, int value, std::string meaning)
{
    return {name, addressOf(name), value & 0xFF, std::move(meaning)};
}

} // namespace

std::span<const RegisterInfo> registerTable()
{
    return kRegisters;
}

std::vector<RegisterWrite> initWritesOf(const RadioSettings& s)
{
    const int rxEnable = [&] {
        int bits = 0;
        for (int pipe = 0; pipe < 6; ++pipe)
            bits |= s.pipeListens(pipe) ? 1 << pipe : 0;
        return bits;
    }();
    const int retrySteps = s.autoDelayUs / 250;

    std::vector<RegisterWrite> w;
    w.push_back(write("RF_CH", s.channel - 2400, fmt::format("CH={}: {} MHz", s.channel - 2400, s.channel)));
    w.push_back(write("RF_SETUP", s.dataRate | s.txPower << 2 | s.s2S8Mode << 6,
                      fmt::format("DR={} PWR={} CODING={}", s.dataRate, s.txPower, s.s2S8Mode)));
    w.push_back(write("PKT_CTRL",
                      s.crc | s.crcSkipAddr << 2 | s.enWhite << 3 | s.scrSkipAddr << 4 | s.endian << 5,
                      fmt::format("CRC_LEN={} CRC_SKIP_ADDR={} EN_WHITE={} SCR_SKIP_ADDR={} ENDIAN={}", s.crc,
                                  s.crcSkipAddr, s.enWhite, s.scrSkipAddr, s.endian)));
    w.push_back(write("WHITE_INIT", s.whiteInit, fmt::format("seed 0x{:02X}", s.whiteInit)));
    w.push_back(write("ENH_CTRL",
                      s.workMode | s.enDPL << 1 | s.enTxNoAck << 2 | s.enManuPid << 3 | s.enRxPlLenLimit << 4,
                      fmt::format("EN_ENH={} EN_DPL={} EN_TX_NOACK={} EN_MANU_PID={} EN_RXPL_LIMIT={}", s.workMode,
                                  s.enDPL, s.enTxNoAck, s.enManuPid, s.enRxPlLenLimit)));
    w.push_back(write("ADDR_WIDTH", s.txAddrWidth | s.rxAddrWidth << 4,
                      fmt::format("TX_AW={} RX_AW={} bytes", s.txAddrWidth, s.rxAddrWidth)));
    w.push_back(write("TRX_MODE", s.rxMode | s.txMode << 2, fmt::format("RX_MODE={} TX_MODE={}", s.rxMode, s.txMode)));
    w.push_back(write("EN_RXADDR", rxEnable, fmt::format("pipes 0x{:02X}", rxEnable)));
    w.push_back(write("RETR_CTRL", s.autoMaxCnt, fmt::format("ARC={} retransmissions", s.autoMaxCnt)));
    w.push_back(write("AUTO_DELAY", retrySteps, fmt::format("ARD={}: {} us", retrySteps, s.autoDelayUs)));
    w.push_back(write("TX_PL_LEN", s.txLen, fmt::format("{} bytes", s.txLen)));
    w.push_back(write("RX_PL_LEN", s.rxLen, fmt::format("{} bytes", s.rxLen)));
    w.push_back(write("LEN_FILTER", s.lengthFilterMode, fmt::format("MODE={}", s.lengthFilterMode)));
    w.push_back(write("RX_TIMEOUT_L", s.rxTimeoutUs, fmt::format("{} us", s.rxTimeoutUs)));
    w.push_back(write("RX_TIMEOUT_H", s.rxTimeoutUs >> 8, fmt::format("{} us", s.rxTimeoutUs)));
    w.push_back(write("TRX_DELAY_L", s.tRxDelayTimeUs, fmt::format("{} us", s.tRxDelayTimeUs)));
    w.push_back(write("TRX_DELAY_H", s.tRxDelayTimeUs >> 8, fmt::format("{} us", s.tRxDelayTimeUs)));
    w.push_back(write("HDR_CTRL", s.bleHeadNum, fmt::format("{} header bytes", s.bleHeadNum)));
    w.push_back(write("HDR0", s.bleHead0, fmt::format("0x{:02X}", s.bleHead0)));
    w.push_back(write("HDR1", s.bleHead1, fmt::format("0x{:02X}", s.bleHead1)));
    w.push_back(write("WL_OFFSET", s.whiteListOffset, fmt::format("offset {}", s.whiteListOffset)));
    w.push_back(write("WL_CTRL", s.whiteListMatchMode | s.whiteListLen << 4,
                      fmt::format("MATCH={} LEN={}", s.whiteListMatchMode, s.whiteListLen)));
    const int primRx = s.isTransmitter() ? 0 : 1;
    w.push_back(write("CONFIG", 1 | primRx << 1 | s.chipMode << 2,
                      fmt::format("PWR_UP=1 PRIM_RX={} CHIP_MODE={}", primRx, s.chipMode)));
    return w;
}

std::vector<AddressWrite> addressWritesOf(const RadioSettings& s)
{
    std::vector<AddressWrite> w;
    w.push_back({"TX_ADDR", addressOf("TX_ADDR"), s.txAddr});
    for (int pipe = 0; pipe < 6; ++pipe) {
        // The pipe registers follow RX_ADDR_P0 one address apart.
        const int address = addressOf("RX_ADDR_P0") + pipe;
        const auto reg = std::find_if(kRegisters.begin(), kRegisters.end(),
                                      [&](const RegisterInfo& r) { return r.address == address; });
        w.push_back({reg->name, address, s.rxPipes[static_cast<std::size_t>(pipe)].bytes});
    }
    return w;
}

} // namespace zr::generator
