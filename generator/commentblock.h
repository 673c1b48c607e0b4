#pragma once
// The "Configuration" lines of a register header's comment block: each line's label, in the
// order the writer writes them, and the registers the line repeats, the first naming it in
// the import's messages. The writer writes the labels from here and the import reads them
// back through the same table.
#include <span>
#include <string_view>
#include <vector>

namespace zr::generator {

enum class CommentTopicId {
    Role,
    ChipMode,
    WorkMode,
    DataRate,
    Channel,
    OutputPower,
    Crc,
    Whitening,
    SeedSetting, // chip mode K3M only: the whiteInit field's own byte, which no register tells
    Endian,
    PayloadLength,
    DynamicLength,
    TxWithoutAck,
    AckTimeout,
    TurnaroundDelay,
    Retransmission,
    ManualPid,
    RxLengthLimit,
    TxAddress,
    RxAddressWidth,
    MultiPipe,
    PipesSelected, // multi-pipe off only: the pipes the address editor has selected
    RxPipe0,
    RxPipe1,
    RxPipe2,
    RxPipe3,
    RxPipe4,
    RxPipe5,
    SpiClock,
    HeaderBytes,
    Coding,
    LengthFilter,
    WhiteList,
    ModeCodes,
};

struct CommentTopic {
    CommentTopicId id;
    std::string_view label;
    std::vector<std::string_view> registers;
};

// Every line, in the writer's order.
std::span<const CommentTopic> commentTopics();
std::string_view commentLabel(CommentTopicId id);
// The label of pipe 0 to 5's line.
std::string_view rxPipeLabel(int pipe);

} // namespace zr::generator
