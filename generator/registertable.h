#pragma once
// The ZR540 register table: every register's name, address and size, and each of its bit
// fields with its bits, the configuration fields that feed it and how its value is formed.
// The register writes (registermap.h), the header, the register view, `zr540 explain` and
// the two tables of docs/register-map.md all read this one table.
#include "config/fieldkey.h"
#include "generator/radiosettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

// The name every bit that the chip does not use carries; such bits are written as 0.
inline constexpr std::string_view kReservedField = "reserved";

struct BitField {
    std::string_view name; // as the document writes it, or kReservedField
    int high;              // highest bit, counted in the register's whole value
    int low;
    // The configuration fields that feed it, first the one whose control sets it; empty for
    // a constant, a reserved field and a field the chip sets at run time.
    std::vector<config::FieldKey> sources;
    // How the value is formed, as docs/register-map.md says it.
    std::string_view formed;
    // The field's value for the settings, before it is shifted into place; nothing for a
    // reserved field (always 0) and for a field of a register the configuration does not write.
    std::uint64_t (*valueOf)(const RadioSettings&) = nullptr;
    // Back from the field's value to its first source's share of it, for a header read back
    // (the high byte of a time is worth 256 a unit); nothing where the value is the source's own.
    int (*sourceShareOf)(int value) = nullptr;

    int width() const { return high - low + 1; }
    bool isReserved() const { return name == kReservedField; }
    // The bits as the document writes them: "7:6", or "2" for one bit.
    std::string bitsText() const;
};

struct RegisterInfo {
    std::string_view name;
    int address;
    int size; // bytes moved by one access: 1, or 5 for an address register
    std::string_view purpose;
    // Every bit of the register, highest first, each bit in exactly one field.
    std::vector<BitField> fields = {};
    // The initialisation writes it (or, for an address register, its burst); the others
    // (STATUS, COMMAND, the FIFOs) are used at run time.
    bool configured = false;
    // The comment of its value in the header, from the settings; nothing for an address
    // register and a register used at run time.
    std::string (*meaningOf)(const RadioSettings&) = nullptr;

    int bitCount() const { return size * 8; }
};

// Every register, by address.
std::span<const RegisterInfo> registerTable();

// The register of that name; nullptr when there is none.
const RegisterInfo* findRegister(std::string_view name);

// A configured register's value: each field's value in its bits, reserved bits 0. A field
// value wider than its bits keeps only the bits that fit.
std::uint64_t registerValueOf(const RegisterInfo& reg, const RadioSettings& settings);

// The configuration field a bit field's value is read back into, by the header import and
// the dump's reading: its first source. A reserved field, a constant and the pipe enables and
// pipe bytes (read as a whole from the address list) give nothing.
std::optional<config::FieldKey> fieldReadFrom(const BitField& field);

// An SPI access starts with the register address; this bit marks a write.
inline constexpr int kSpiWriteFlag = 0x80;

} // namespace zr::generator
