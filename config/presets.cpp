/*
 * Supplies the built-in configurations, the rows made from them and the texts that show a row's
 * values. A preset is a list of key-value pairs that buildConfigRows writes over a copy of a base
 * record, so fields the preset leaves out keep the base's values. addDisplayTexts works on one row
 * and stores its texts beside the values, so it has to run again when a value changes.
 */
#include "presets.h"

#include "optiontables.h"

#include <array>

namespace zr::config {

namespace {

PresetFields preset(int chipMode, int trxMode, int workMode, int channel)
{
    return {
        {"chipMode", chipMode}, {"trxMode", trxMode}, {"workMode", workMode}, {"dataRate", 0},
        {"channel", channel}, {"txPower", 3}, {"crc", 2}, {"txLen", 32}, {"rxLen", 32},
        {"enWhite", 1},
    };
}

PresetFields enhancePreset(int trxMode)
{
    auto fields = preset(0, trxMode, 1, 2402);
    fields.emplace_back("enDPL", 1);
    fields.emplace_back("enTxNoAck", 0);
    return fields;
}

const std::array<PresetFields, 6>& presets()
{
    static const std::array<PresetFields, 6> table = {
        preset(0, 1, 0, 2402), // K3M transmitter, normal
        preset(0, 0, 0, 2402), // K3M receiver, normal
        enhancePreset(1),      // K3M transmitter, enhance
        enhancePreset(0),      // K3M receiver, enhance
        preset(1, 1, 0, 2410), // VX1 transmitter, normal
        preset(2, 1, 0, 2480), // VX2 transmitter, normal
    };
    return table;
}

std::string labelOfField(const ChipConfig& row, std::string_view key, OptionTable table)
{
    const auto value = row.number(key);
    // An unset field and a value missing from the table both give empty text.
    return value ? labelOf(table, *value) : std::string();
}

} // namespace

std::span<const PresetFields> presetConfigs()
{
    // The span views the static table, so callers may keep it.
    return presets();
}

std::vector<ChipConfig> buildConfigRows(const ChipConfig& base)
{
    std::vector<ChipConfig> rows;
    rows.reserve(presets().size());
    for (const auto& fields : presets()) {
        // A fresh copy per preset keeps one row's fields out of the next.
        ChipConfig row = base;
        for (const auto& [key, value] : fields)
            row.set(key, value);
        row.set("is_def", true);
        rows.push_back(std::move(row));
    }
    return rows;
}

void addDisplayTexts(ChipConfig& row)
{
    const auto channel = row.number("channel");
    // 2402 gives 2402MHz; an unset channel gives MHz alone.
    row.set("channel_name", (channel ? std::to_string(*channel) : std::string()) + "MHz");
    row.set("chipMode_name", labelOfField(row, "chipMode", chipModeOptions));
    row.set("workMode_name", labelOfField(row, "workMode", workModeOptions));
    row.set("dataRate_name", labelOfField(row, "dataRate", dataRateOptions));
    row.set("crc_name", labelOfField(row, "crc", crcOptions));
    row.set("enDPL_name", labelOfField(row, "enDPL", enableOptions));
    row.set("enWhite_name", labelOfField(row, "enWhite", enableOptions));
}

} // namespace zr::config
