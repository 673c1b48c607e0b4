/*
 * Turns define names, values and address bytes into the short forms that messages show, going by
 * the name prefixes alone.
 */
#include "generator/internal/headernames.h"

#include <fmt/format.h>

namespace zr::generator {

std::string_view withoutPrefix(std::string_view name)
{
    return name.starts_with(kDefinePrefix) ? name.substr(kDefinePrefix.size()) : name;
}

// The value prefix has to be tested first: it begins with the general prefix too, and
// ZR540_VAL_RF_CH would otherwise show as "VAL_RF_CH".
std::string shownDefine(std::string_view name)
{
    if (name.starts_with(kValuePrefix))
        return std::string(name.substr(kValuePrefix.size()));
    return std::string(withoutPrefix(name));
}

std::string numberText(std::string_view name, std::uint64_t value)
{
    // 02X is a minimum width, so 5 gives 0x05 and 300 gives 0x12C.
    return name.starts_with(kConfigPrefix) || name == "ZR540_INIT_COUNT" ? fmt::format("{}", value)
                                                                         : fmt::format("0x{:02X}", value);
}

bool isValueRegister(const RegisterInfo& reg)
{
    return reg.configured && reg.size == 1;
}

std::string bytesText(const HeaderAddress& bytes)
{
    std::string text;
    for (const HeaderNumber& b : bytes)
        text += fmt::format("{}{:02X}", text.empty() ? "" : " ", b.value);
    return text;
}

} // namespace zr::generator
