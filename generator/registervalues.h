#pragma once
// The value of every configured register with its fields decoded: what the register view
// and `zr540 explain` show, and what `zr540 diff` compares.
#include "generator/radiosettings.h"
#include "generator/registertable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr::generator {

struct DecodedField {
    const BitField* field;
    std::string_view name;
    std::string bits; // "7:6", "2"
    std::uint64_t value;
    // The captions of the configuration fields that feed it, as the form shows them
    // (the key where a field has no caption), joined by ", "; empty for a constant or a
    // reserved field.
    std::string source;
};

struct DecodedRegister {
    const RegisterInfo* info;
    std::string_view name;
    int address;
    std::uint64_t value;
    std::vector<DecodedField> fields; // highest bits first, reserved fields included

    // "0x0C", or ten digits for an address register.
    std::string hexText() const;
    // Groups of four bits, highest first: "0000 1100".
    std::string binaryText() const;
};

// Every configured register by address, each field's value taken from its bits.
std::vector<DecodedRegister> registerValuesOf(const RadioSettings& settings);

// The caption the form shows for a configuration field; the key where it shows none.
std::string sourceCaptionOf(config::FieldKey key);

// A bit field whose value differs between two configurations.
struct ChangedField {
    const RegisterInfo* reg;
    const BitField* field;
    std::string name; // "EN_RXADDR.EN_P1"
    std::uint64_t before;
    std::uint64_t after;
    // The receive pipe the field is of (its address register or its EN_RXADDR bit), 0 to 5;
    // -1 for the others. With `field->sources`, it ties the field to the settings that feed it.
    int pipe;
};

// Every bit field of the configured registers whose value differs from `a` to `b`, and no
// other, reserved bits included: in the order the header writes them, the one-byte registers
// with CONFIG last, then the address registers.
std::vector<ChangedField> changedFieldsOf(const RadioSettings& a, const RadioSettings& b);

} // namespace zr::generator
