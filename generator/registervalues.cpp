/*
 * Turns radio settings into register values split into bit fields, either as a full listing or as
 * the differences between two configurations. Both paths compute the whole register with
 * registerValueOf and then cut each field out by shift and mask, so a field shows what the
 * register holds, not the raw result of its valueOf. The results keep pointers into the register
 * table, so they rely on the table outliving them.
 */
#include "generator/registervalues.h"

#include "config/fieldtable.h"
#include "generator/registermap.h"

#include <fmt/format.h>

namespace zr::generator {

std::string DecodedRegister::hexText() const
{
    return fmt::format("0x{:0{}X}", value, info->size * 2);
}

std::string DecodedRegister::binaryText() const
{
    std::string text;
    for (int bit = info->bitCount() - 1; bit >= 0; --bit) {
        text += (value >> bit & 1) ? '1' : '0';
        // Bit 0 ends the text, so no space follows the last group.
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
            // For bits 7:6 the width is 2 and the mask 3, so 0xC0 gives 0xC0 >> 6 & 3 = 3. The
            // width must stay below 64 for this shift to be defined.
            const std::uint64_t mask = (1ULL << field.width()) - 1;
            decoded.fields.push_back(
                {&field, field.name, field.bitsText(), decoded.value >> field.low & mask, std::move(source)});
        }
        registers.push_back(std::move(decoded));
    }
    return registers;
}

namespace {

// The pipe of an address register (RX_ADDR_P3) or of an EN_RXADDR bit (EN_P3); -1 otherwise.
int pipeOf(const RegisterInfo& reg, const BitField& field)
{
    // Exactly one character must follow the prefix: "EN_P3" gives '3' - '0' = 3, while "reserved"
    // gives -1.
    const auto digitAfter = [](std::string_view text, std::string_view prefix) {
        return text.size() == prefix.size() + 1 && text.starts_with(prefix) ? text.back() - '0' : -1;
    };
    if (reg.name == "EN_RXADDR")
        return digitAfter(field.name, "EN_P");
    return digitAfter(reg.name, "RX_ADDR_P");
}

} // namespace

std::vector<ChangedField> changedFieldsOf(const RadioSettings& a, const RadioSettings& b)
{
    // The writes for `a` alone decide which registers are compared and in what order; `b` supplies
    // only values. Each written name must be in the table, as the pointers are dereferenced below.
    std::vector<const RegisterInfo*> order;
    for (const RegisterWrite& w : initWritesOf(a))
        order.push_back(findRegister(w.name));
    for (const AddressWrite& w : addressWritesOf(a))
        order.push_back(findRegister(w.name));
    std::vector<ChangedField> changed;
    for (const RegisterInfo* reg : order) {
        const std::uint64_t before = registerValueOf(*reg, a);
        const std::uint64_t after = registerValueOf(*reg, b);
        if (before == after)
            continue;
        for (const BitField& field : reg->fields) {
            const std::uint64_t mask = (1ULL << field.width()) - 1;
            const std::uint64_t fieldBefore = before >> field.low & mask;
            const std::uint64_t fieldAfter = after >> field.low & mask;
            if (fieldBefore != fieldAfter)
                changed.push_back({reg, &field, fmt::format("{}.{}", reg->name, field.name), fieldBefore, fieldAfter,
                                   pipeOf(*reg, field)});
        }
    }
    return changed;
}

} // namespace zr::generator
