#pragma once
// The names a register header of the tool's is written in, and how its values show in
// messages: shared by the header reader, the import and the stale comparison.
#include "generator/headerreader.h"
#include "generator/registertable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zr::generator {

// Every define of the tool's starts with this; the families below add to it.
inline constexpr std::string_view kDefinePrefix = "ZR540_";
inline constexpr std::string_view kValuePrefix = "ZR540_VAL_";
inline constexpr std::string_view kConfigPrefix = "ZR540_CFG_";
inline constexpr std::string_view kRegisterPrefix = "ZR540_REG_";

// A define's name without the tool's prefix: "CFG_TX_LEN" for ZR540_CFG_TX_LEN.
std::string_view withoutPrefix(std::string_view name);

// A define's name as the differences show it: register values by their register's name,
// "RF_CH" for ZR540_VAL_RF_CH, any other without the prefix.
std::string shownDefine(std::string_view name);

// A define's value as messages show it: decimal for the ZR540_CFG_ settings and the count,
// two hex digits for a register value.
std::string numberText(std::string_view name, std::uint64_t value);

// A configured register of one byte: the registers whose values the header defines.
bool isValueRegister(const RegisterInfo& reg);

// An address's bytes in hex, Addr[39:32] first: "CC CC CC CC CC".
std::string bytesText(const HeaderAddress& bytes);

} // namespace zr::generator
