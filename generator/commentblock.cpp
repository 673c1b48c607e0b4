/*
 * Holds one fixed table of comment-block lines and answers from it, with the whole table in order
 * or a single label. Both label functions use the enumerator's value as the row index, so row n
 * must describe the enumerator whose value is n. The table is built on the first call and lives
 * until the program ends, which keeps the returned spans and labels valid.
 */
#include "generator/commentblock.h"

namespace zr::generator {

namespace {

using enum CommentTopicId;

const std::vector<CommentTopic>& topics()
{
    // A new topic's row goes at the same position as its enumerator; anywhere else, labels shift
    // against their ids and nothing fails to compile.
    static const std::vector<CommentTopic> table {
        {Role, "Role", {"CONFIG"}},
        {ChipMode, "Chip mode", {"CONFIG"}},
        {WorkMode, "Work mode", {"ENH_CTRL"}},
        {DataRate, "Data rate", {"RF_SETUP"}},
        {Channel, "Channel", {"RF_CH"}},
        {OutputPower, "Output power", {"RF_SETUP"}},
        {Crc, "CRC", {"PKT_CTRL"}},
        {Whitening, "Whitening", {"PKT_CTRL", "WHITE_INIT"}},
        {SeedSetting, "Seed setting", {"WHITE_INIT"}},
        {Endian, "Endian", {"PKT_CTRL"}},
        {PayloadLength, "Payload length", {"TX_PL_LEN", "RX_PL_LEN"}},
        {DynamicLength, "Dynamic length", {"ENH_CTRL"}},
        {TxWithoutAck, "TX without ack", {"ENH_CTRL"}},
        {AckTimeout, "Ack timeout", {"RX_TIMEOUT_L", "RX_TIMEOUT_H"}},
        {TurnaroundDelay, "Turnaround delay", {"TRX_DELAY_L", "TRX_DELAY_H"}},
        {Retransmission, "Retransmission", {"RETR_CTRL", "AUTO_DELAY"}},
        {ManualPid, "Manual PID", {"ENH_CTRL"}},
        {RxLengthLimit, "RX length limit", {"ENH_CTRL"}},
        {TxAddress, "TX address", {"TX_ADDR", "ADDR_WIDTH"}},
        {RxAddressWidth, "RX address width", {"ADDR_WIDTH"}},
        {MultiPipe, "Multi-pipe", {"EN_RXADDR"}},
        {PipesSelected, "Pipes selected", {"EN_RXADDR"}},
        {RxPipe0, "RX pipe 0", {"RX_ADDR_P0", "EN_RXADDR"}},
        {RxPipe1, "RX pipe 1", {"RX_ADDR_P1", "EN_RXADDR"}},
        {RxPipe2, "RX pipe 2", {"RX_ADDR_P2", "EN_RXADDR"}},
        {RxPipe3, "RX pipe 3", {"RX_ADDR_P3", "EN_RXADDR"}},
        {RxPipe4, "RX pipe 4", {"RX_ADDR_P4", "EN_RXADDR"}},
        {RxPipe5, "RX pipe 5", {"RX_ADDR_P5", "EN_RXADDR"}},
        {SpiClock, "SPI clock", {"CFG_SPI_CLOCK_HZ"}},
        {HeaderBytes, "Header bytes", {"HDR_CTRL", "HDR0", "HDR1"}},
        {Coding, "Coding", {"RF_SETUP"}},
        {LengthFilter, "Length filter", {"LEN_FILTER"}},
        {WhiteList, "White list", {"WL_OFFSET", "WL_CTRL"}},
        {ModeCodes, "Mode codes", {"TRX_MODE"}},
    };
    return table;
}

} // namespace

std::span<const CommentTopic> commentTopics()
{
    return topics();
}

std::string_view commentLabel(CommentTopicId id)
{
    return topics()[static_cast<std::size_t>(id)].label;
}

std::string_view rxPipeLabel(int pipe)
{
    // Needs the six pipe enumerators to stay consecutive and `pipe` to be 0 to 5: RxPipe0 is 22,
    // so pipe 3 reads row 25, "RX pipe 3", while 6 would read the "SPI clock" row.
    return commentLabel(static_cast<CommentTopicId>(static_cast<int>(RxPipe0) + pipe));
}

} // namespace zr::generator
