/*
 * Turns one settings object into rows for display: each configured register is computed, then
 * split back into fields that point into the static register table.
 */
#include "generator/registervalues.h"

#include "config/fieldtable.h"

#include <fmt/format.h>

namespace zr::generator {

std::string DecodedRegister::hexText() const
{
    // Two digits a byte, padded with zeros: size 1 and value 12 give "0x0C".
    return fmt::format("0x{:0{}X}", value, info->size * 2);
}

std::string DecodedRegister::binaryText() const
{
    std::string text;
    for (int bit = info->bitCount() - 1; bit >= 0; --bit) {
        text += (value >> bit & 1) ? '1' : '0';
        // Testing `bit > 0` avoids a trailing space after the last group.
        if (bit % 4 == 0 && bit > 0)
            text += ' ';
    }
    return text;
}

std::string sourceCaptionOf(config::FieldKey key)
{
    const std::string_view caption = config::descriptorOf(key).caption;
    return std::string(caption.empty() ? key.name() : caption);
}

std::vector<DecodedRegister> registerValuesOf(const RadioSettings& settings)
{
    std::vector<DecodedRegister> registers;
    for (const RegisterInfo& reg : registerTable()) {
        if (!reg.configured)
            continue;
        DecodedRegister decoded {&reg, reg.name, reg.address, registerValueOf(reg, settings), {}};
        for (const BitField& field : reg.fields) {
            std::string source;
            for (const config::FieldKey key : field.sources)
                source += (source.empty() ? "" : ", ") + sourceCaptionOf(key);
            // Needs a width below 64; the table's widest fields have 8 bits.
            const std::uint64_t mask = (1ULL << field.width()) - 1;
            // Taken from the assembled register, so an oversized setting shows as the chip would
            // receive it.
            decoded.fields.push_back(
                {&field, field.name, field.bitsText(), decoded.value >> field.low & mask, std::move(source)});
        }
        registers.push_back(std::move(decoded));
    }
    return registers;
}

} // namespace zr::generator
