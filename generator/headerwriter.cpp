#include "generator/headerwriter.h"

#include "config/optiontables.h"
#include "generator/commentblock.h"
#include "generator/registermap.h"

#include <fmt/format.h>

namespace zr::generator {

namespace {

// Indexed directly by lengthFilterMode, so the position is the meaning: mode 2 reads "longer than
// RX length only". The mode has to be 0 to 3, and a new mode needs its entry here.
constexpr std::string_view kLengthFilterWords[] = {
    "off", "equal to RX length only", "longer than RX length only", "shorter than RX length only"};

std::string yesNo(int flag)
{
    return flag ? "yes" : "no";
}

// Keeps the array order and puts the separator between bytes, not after the last one. Bytes 0x01
// and 0xAB come out as "0x01, 0xAB" with ", " and "0x" (C initialiser form), or as "01 AB" with a
// space and no prefix (comment form). Values are expected in 0 to 255; a larger one would print
// more than two digits.
std::string bytesText(const std::array<int, 5>& bytes, std::string_view separator, std::string_view prefix)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            text += separator;
        text += fmt::format("{}{:02X}", prefix, bytes[i]);
    }
    return text;
}

// One "#define NAME value /* comment */" line, columns aligned for reading.
std::string define(std::string_view name, std::string_view value, std::string_view comment)
{
    // The widths 28 and 10 are minimums: a longer name or value is kept whole and just shifts its
    // line. The comment text must not contain the end mark of a C comment, or the rest of the line
    // would become code.
    return fmt::format("#define {:<28} {:<10} /* {} */\n", name, value, comment);
}

// The one-bit flags of a run-time register (STATUS, COMMAND), lowest bit first, with their
// meanings from the register table.
std::string eventBits(std::string_view registerName, std::string_view prefix)
{
    // The name has to exist in the register table, since the result is dereferenced straight away.
    const RegisterInfo* reg = findRegister(registerName);
    std::string text;
    // Walking backwards gives the lowest bit first because the table lists the fields of a
    // register from the highest bit down.
    for (auto field = reg->fields.rbegin(); field != reg->fields.rend(); ++field) {
        if (field->isReserved() || field->width() != 1)
            continue;
        // The define holds a mask, not a bit number: a field at bit 4 gives 1 << 4, written 0x10u.
        text += define(fmt::format("{}{}", prefix, field->name), fmt::format("0x{:02X}u", 1 << field->low),
                       field->formed);
    }
    return text;
}

// Selects fields by the same test as eventBits, so the mask covers exactly the flags that get a
// define there; change both tests together. Flags at bits 0, 4 and 5 would give 0x01 | 0x10 | 0x20
// = 0x31.
int singleBitMaskOf(std::string_view registerName)
{
    int mask = 0;
    for (const BitField& field : findRegister(registerName)->fields) {
        if (!field.isReserved() && field.width() == 1)
            mask |= 1 << field.low;
    }
    return mask;
}

std::string describe(const RadioSettings& s)
{
    using namespace config;
    std::string t;
    using enum CommentTopicId;
    const auto line = [&](CommentTopicId topic, const std::string& value) {
        t += fmt::format(" *   {:<19} {}\n", commentLabel(topic), value);
    };
    line(Role, s.isTransmitter() ? "TX (transmitter)" : "RX (receiver)");
    line(ChipMode, labelOf(chipModeOptions, s.chipMode));
    line(WorkMode, labelOf(workModeOptions, s.workMode));
    line(DataRate, labelOf(dataRateOptions, s.dataRate));
    line(Channel, fmt::format("{} MHz", s.channel));
    line(OutputPower, fmt::format("{} dBm", s.txPower));
    line(Crc, fmt::format("{}, skips the address: {}", labelOf(crcOptions, s.crc), yesNo(s.crcSkipAddr)));
    line(Whitening, fmt::format("{}, seed 0x{:02X}, skips the address: {}", labelOf(enableOptions, s.enWhite),
                                  s.whiteInit, yesNo(s.scrSkipAddr)));
    if (s.chipMode == 0)
        line(SeedSetting, fmt::format("0x{:02X}, unused: chip mode K3M whitens with 0x{:02X}", s.ownWhiteInit,
                                            s.whiteInit));
    line(Endian, labelOf(endianOptions, s.endian));
    line(PayloadLength, fmt::format("TX {} bytes, RX {} bytes", s.txLen, s.rxLen));
    line(DynamicLength, labelOf(enableOptions, s.enDPL));
    line(TxWithoutAck, labelOf(enableOptions, s.enTxNoAck));
    line(AckTimeout, fmt::format("{} us", s.rxTimeoutUs));
    line(TurnaroundDelay, fmt::format("{} us", s.tRxDelayTimeUs));
    line(Retransmission, fmt::format("up to {} times, {} us apart", s.autoMaxCnt, s.autoDelayUs));
    line(ManualPid, labelOf(enableOptions, s.enManuPid));
    line(RxLengthLimit, labelOf(enableOptions, s.enRxPlLenLimit));
    line(TxAddress, fmt::format("{}, width {} bytes", bytesText(s.txAddr, " ", ""), s.txAddrWidth));
    line(RxAddressWidth, fmt::format("{} bytes", s.rxAddrWidth));
    line(MultiPipe, labelOf(enableOptions, s.enMultiPipe));
    if (s.enMultiPipe != 1) {
        std::string pipes;
        for (std::size_t pipe = 0; pipe < s.selectedPipes.size(); ++pipe) {
            if (s.selectedPipes[pipe])
                pipes += fmt::format("{}{}", pipes.empty() ? "" : " ", pipe + 1);
        }
        line(PipesSelected, fmt::format("{} (they listen once multi-pipe is on)", pipes.empty() ? "none" : pipes));
    }
    for (int pipe = 0; pipe < 6; ++pipe) {
        line(static_cast<CommentTopicId>(static_cast<int>(RxPipe0) + pipe),
             fmt::format("{}, {}", bytesText(s.rxPipes[static_cast<std::size_t>(pipe)].bytes, " ", ""),
                         s.pipeListens(pipe) ? "listening" : "off"));
    }
    line(SpiClock, labelOf(spiClkOptions, s.spiClk));
    line(HeaderBytes, fmt::format("{}: 0x{:02X} 0x{:02X}", s.bleHeadNum, s.bleHead0, s.bleHead1));
    line(Coding, labelOf(s2S8ModeOptions, s.s2S8Mode));
    line(LengthFilter, std::string(kLengthFilterWords[s.lengthFilterMode]));
    line(WhiteList, fmt::format("offset {}, match mode {}, length {}", s.whiteListOffset, s.whiteListMatchMode,
                                   s.whiteListLen));
    line(ModeCodes, fmt::format("RX_MODE {}, TX_MODE {}", s.rxMode, s.txMode));
    return t;
}

} // namespace

std::string writeHeader(const RadioSettings& s)
{
    std::string h;
    // This block has to open the file and end with the "Configuration" line: the reader looks for
    // that word in the first comment block and takes the lines after it, which describe supplies
    // next.
    h += "/*\n"
         " * easy_reg.h - ZR540 register settings\n"
         " *\n"
         " * Written by zr540-gen-service; the same configuration always gives the same file.\n"
         " * Register map: docs/register-map.md of the code-generation tool.\n"
         " *\n"
         " * Configuration\n";
    h += describe(s);
    h += " */\n"
         "#ifndef EASY_REG_H\n"
         "#define EASY_REG_H\n"
         "\n"
         "#include <stdint.h>\n"
         "\n"
         "/* An SPI access starts with the register address, with this bit set for a write. */\n";
    h += define("ZR540_SPI_WRITE", fmt::format("0x{:02X}u", kSpiWriteFlag), "write flag of the address byte");

    h += "\n/* Register addresses */\n";
    for (const RegisterInfo& reg : registerTable())
        h += define(fmt::format("ZR540_REG_{}", reg.name), fmt::format("0x{:02X}u", reg.address), reg.purpose);

    h += "\n/* STATUS and COMMAND bits */\n";
    h += eventBits("STATUS", "ZR540_STATUS_");
    h += define("ZR540_STATUS_CLEAR_ALL", fmt::format("0x{:02X}u", singleBitMaskOf("STATUS")),
                "write to STATUS to clear every flag");
    h += eventBits("COMMAND", "ZR540_CMD_");

    // Computed once and used for the value defines, the entry count and the table, so the three
    // cannot disagree. A register may appear here once only, as a second write would define its
    // ZR540_VAL_ name again.
    const auto writes = initWritesOf(s);
    h += "\n/* Register values of this configuration */\n";
    for (const RegisterWrite& w : writes)
        h += define(fmt::format("ZR540_VAL_{}", w.name), fmt::format("0x{:02X}u", w.value), w.meaning);

    h += "\n/* The configuration as the driver and main.c use it */\n";
    // Values in this group must stay plain numbers, with a suffix at most: the reader refuses a
    // ZR540_CFG_ define that is not a number.
    h += define("ZR540_CFG_ROLE_TX", fmt::format("{}", s.isTransmitter() ? 1 : 0), "1 transmitter, 0 receiver");
    h += define("ZR540_CFG_ENHANCE", fmt::format("{}", s.workMode), "1 enhance mode, 0 normal mode");
    h += define("ZR540_CFG_DPL", fmt::format("{}", s.enDPL), "payload length carried in each packet");
    h += define("ZR540_CFG_TX_NOACK", fmt::format("{}", s.enTxNoAck), "transmit without asking for an ack");
    h += define("ZR540_CFG_TX_LEN", fmt::format("{}u", s.txLen), "transmit payload length, bytes");
    h += define("ZR540_CFG_RX_LEN", fmt::format("{}u", s.rxLen), "receive payload length, bytes");
    h += define("ZR540_CFG_FIFO_SIZE", "128u", "largest payload the FIFOs hold, bytes");
    // The clock setting is in whole MHz and the zeros are appended as text, so 8 becomes
    // 8000000UL.
    h += define("ZR540_CFG_SPI_CLOCK_HZ", fmt::format("{}000000UL", s.spiClk), "SPI clock to set up in the port");
    h += define("ZR540_CFG_RX_TIMEOUT_US", fmt::format("{}u", s.rxTimeoutUs), "acknowledgement timeout");
    h += define("ZR540_CFG_TRX_DELAY_US", fmt::format("{}u", s.tRxDelayTimeUs), "turnaround delay");
    h += define("ZR540_CFG_AUTO_DELAY_US", fmt::format("{}u", s.autoDelayUs), "delay between retransmissions");
    h += define("ZR540_CFG_AUTO_MAX_CNT", fmt::format("{}u", s.autoMaxCnt), "retransmissions at most");

    h += "\n/* Addresses, Addr[39:32] first, the order the chip takes them in; it compares the\n"
         " * lowest address-width bytes. */\n";
    const auto addresses = addressWritesOf(s);
    h += fmt::format("static const uint8_t zr540_tx_addr[5] = {{{}}};\n", bytesText(addresses.front().bytes, ", ", "0x"));
    // The first entry is the transmit address and the rest are the pipes, hence the minus one. The
    // driver loops over six rows and the reader expects six, so seven entries are needed. Doubled
    // braces in these format strings print one literal brace.
    h += fmt::format("static const uint8_t zr540_rx_addr[{}][5] = {{\n", addresses.size() - 1);
    for (std::size_t pipe = 1; pipe < addresses.size(); ++pipe)
        h += fmt::format("    {{{}}},\n", bytesText(addresses[pipe].bytes, ", ", "0x"));
    h += "};\n";

    h += "\n/* Initialisation: (register, value) pairs in write order, after the addresses.\n"
         " * CONFIG comes last: its PWR_UP bit starts the radio with everything in place. */\n"
         "typedef struct {\n"
         "    uint8_t reg;\n"
         "    uint8_t value;\n"
         "} zr540_reg_value_t;\n"
         "\n";
    h += define("ZR540_INIT_COUNT", fmt::format("{}u", writes.size()), "entries of zr540_init_table");
    h += "static const zr540_reg_value_t zr540_init_table[ZR540_INIT_COUNT] = {\n";
    // Entries refer to the defines by name instead of repeating numbers, so editing a ZR540_VAL_
    // define by hand also changes what the driver writes.
    for (const RegisterWrite& w : writes)
        h += fmt::format("    {{ZR540_REG_{}, ZR540_VAL_{}}},\n", w.name, w.name);
    h += "};\n"
         "\n"
         "#endif /* EASY_REG_H */\n";
    return h;
}

} // namespace zr::generator
