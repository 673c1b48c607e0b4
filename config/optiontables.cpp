/*
 * Defines the fixed value-to-label lists and the lookup from a stored value to its label; each
 * public table is a span over a constant array, so passing it copies no entries.
 */
#include "config/optiontables.h"

namespace zr::config {

namespace {

constexpr OptionEntry kTrxMode[] = {{0, "RX"}, {1, "TX"}};
constexpr OptionEntry kChipMode[] = {{0, "K3M"}, {1, "VX1"}, {2, "VX2"}};
constexpr OptionEntry kWorkMode[] = {{0, "normal"}, {1, "enhance"}};
constexpr OptionEntry kDataRate[] = {{0, "1M"}, {1, "2M"}, {2, "250K"}};
constexpr OptionEntry kCrc[] = {{0, "disable"}, {1, "1bytes"}, {2, "2bytes"}, {3, "3bytes"}};
constexpr OptionEntry kEndian[] = {{0, "little"}, {1, "big"}};
constexpr OptionEntry kEnable[] = {{0, "disable"}, {1, "enable"}};
// The values are the clock in MHz as the timing formulas use it: 32 bytes at 4 are 256 bits in 64
// us.
constexpr OptionEntry kSpiClk[] = {{1, "1MHz"}, {2, "2MHz"}, {4, "4MHz"}, {8, "8MHz"}};
constexpr OptionEntry kS2S8Mode[] = {{0, "S0"}, {1, "S2"}, {2, "S8"}};
constexpr OptionEntry kLengthFilter[] = {
    {0, "不过滤"},
    {1, "Equal(仅接受长度等于RxLen的数据包)"},
    {2, "Exceed(仅接受长度大于RxLen的数据包)"},
    {3, "Beneath(仅接受长度小于RxLen的数据包)"},
};

} // namespace

const OptionTable trxModeOptions {kTrxMode};
const OptionTable chipModeOptions {kChipMode};
const OptionTable workModeOptions {kWorkMode};
const OptionTable dataRateOptions {kDataRate};
const OptionTable crcOptions {kCrc};
const OptionTable endianOptions {kEndian};
const OptionTable enableOptions {kEnable};
const OptionTable spiClkOptions {kSpiClk};
const OptionTable s2S8ModeOptions {kS2S8Mode};
const OptionTable lengthFilterOptions {kLengthFilter};

std::string labelOf(OptionTable table, int value)
{
    // Entries are matched by value, not position: in the SPI clock list 4 is found at index 2,
    // while 3 has no entry and gives empty text.
    for (const auto& entry : table) {
        if (entry.value == value)
            return std::string(entry.label);
    }
    return {};
}

} // namespace zr::config
