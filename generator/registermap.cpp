/*
 * Turns the register table and a configuration into two lists of writes, split by register size:
 * one byte or five. Registers not marked as configured, or of another size, appear in neither
 * list. Both lists follow table order, except that CONFIG is held back to the end of the first.
 */
#include "generator/registermap.h"

namespace zr::generator {

namespace {

// CONFIG, at address 0, powers the radio up, so it is written after every other register.
bool writtenLast(const RegisterInfo& reg)
{
    return reg.name == "CONFIG";
}

RegisterWrite writeOf(const RegisterInfo& reg, const RadioSettings& s)
{
    return {reg.name, reg.address, static_cast<int>(registerValueOf(reg, s) & 0xFF), reg.meaningOf(s)};
}

} // namespace

std::vector<RegisterWrite> initWritesOf(const RadioSettings& s)
{
    std::vector<RegisterWrite> writes;
    const RegisterInfo* last = nullptr;
    for (const RegisterInfo& reg : registerTable()) {
        if (!reg.configured || reg.size != 1)
            continue;
        if (writtenLast(reg))
            last = &reg;
        else
            writes.push_back(writeOf(reg, s));
    }
    // Without a configured one-byte CONFIG in the table, nothing is appended.
    if (last)
        writes.push_back(writeOf(*last, s));
    return writes;
}

std::vector<AddressWrite> addressWritesOf(const RadioSettings& s)
{
    std::vector<AddressWrite> writes;
    for (const RegisterInfo& reg : registerTable()) {
        if (!reg.configured || reg.size != 5)
            continue;
        const std::uint64_t value = registerValueOf(reg, s);
        AddressWrite write {reg.name, reg.address, {}};
        // Highest byte first: for 0x0102030405, i = 0 shifts by 32 and gives 0x01, and i = 4
        // shifts by 0 and gives 0x05.
        for (std::size_t i = 0; i < write.bytes.size(); ++i)
            write.bytes[i] = static_cast<int>(value >> (8 * (4 - i)) & 0xFF);
        writes.push_back(write);
    }
    return writes;
}

} // namespace zr::generator
