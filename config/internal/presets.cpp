/*
 * Holds the built-in configurations as key-value lists and turns them into full records. The table
 * is built once, on the first call of presets(), and buildConfigRows lays each list over its own
 * copy of the base record. Display texts are a separate step on a single row: they reflect the
 * values at that moment and need computing again after a change.
 */
#include "config/internal/presets.h"

#include "config/optiontables.h"

#include <array>
#include <fmt/format.h>

namespace zr::config {

namespace {

PresetFields preset(int chipMode, int trxMode, int workMode, int channel)
{
    return {
        {key::chipMode, chipMode}, {key::trxMode, trxMode}, {key::workMode, workMode}, {key::dataRate, 0},
        {key::channel, channel}, {key::txPower, 3}, {key::crc, 2}, {key::txLen, 32}, {key::rxLen, 32},
        {key::enWhite, 1},
    };
}

PresetFields enhancePreset(int trxMode)
{
    auto fields = preset(0, trxMode, 1, 2402);
    fields.emplace_back(key::enDPL, 1);
    fields.emplace_back(key::enTxNoAck, 0);
    return fields;
}

const std::array<PresetFields, 6>& presets()
{
    // Static, so the span that presetConfigs() hands out stays valid after the call.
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

} // namespace

std::span<const PresetFields> presetConfigs()
{
    return presets();
}

std::vector<ChipConfig> buildConfigRows(const ChipConfig& base)
{
    std::vector<ChipConfig> rows;
    rows.reserve(presets().size());
    for (const auto& fields : presets()) {
        ChipConfig row = base;
        for (const auto& [key, value] : fields)
            row.set(key, value);
        // Written last, so it wins over whatever the base record holds under this key.
        row.set(key::isDef, true);
        rows.push_back(std::move(row));
    }
    return rows;
}

void addDisplayTexts(ChipConfig& row)
{
    // A select's field shows its label; a number shows itself followed by its unit (2402MHz).
    for (const FieldDescriptor& field : fieldTable()) {
        if (!field.displayKey)
            continue;
        // Without a value, a select's text is empty and a number's text is just its unit.
        const auto value = row.number(field.key);
        if (!field.options.empty())
            row.set(*field.displayKey, value ? labelOf(field.options, *value) : std::string());
        else
            row.set(*field.displayKey, value ? fmt::format("{}{}", *value, field.unit) : std::string(field.unit));
    }
}

} // namespace zr::config
