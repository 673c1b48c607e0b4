#pragma once
// The ZR540 register map (docs/register-map.md) and the values a configuration puts
// into it. The header writer and the driver sources both follow this one table.
#include "radiosettings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

struct RegisterInfo {
    std::string_view name;
    int address;
    int size; // bytes moved by one access: 1, or 5 for an address register
    std::string_view purpose;
};

// Every register, by address.
std::span<const RegisterInfo> registerTable();

// An SPI access starts with the register address; this bit marks a write.
inline constexpr int kSpiWriteFlag = 0x80;

struct RegisterWrite {
    std::string_view name;
    int address;
    int value;
    std::string meaning; // the field values, for the header's comments
};

// The one-byte writes that configure the chip, in write order. CONFIG is last because
// its PWR_UP bit starts the radio with everything else already in place.
std::vector<RegisterWrite> initWritesOf(const RadioSettings& settings);

struct AddressWrite {
    std::string_view name;
    int address;
    std::array<int, 5> bytes; // Addr[39:32] first, the order the chip takes them in
};

// The address registers: TX_ADDR and the six receive pipes.
std::vector<AddressWrite> addressWritesOf(const RadioSettings& settings);

} // namespace zr::generator
