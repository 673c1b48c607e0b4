#pragma once
// The values a configuration puts into the ZR540 registers (docs/register-map.md), as the
// writes the header lists. Both follow the one register table (registertable.h).
#include "generator/radiosettings.h"
#include "generator/registertable.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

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
