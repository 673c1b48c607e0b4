#pragma once
// The µVision 5 project files for a generic Cortex-M0 target (ARM Compiler 6).
#include <string>
#include <string_view>

namespace zr::generator {

inline constexpr std::string_view kKeilTargetName = "ZR540_Demo";

std::string writeUvprojx();
std::string writeUvoptx();

} // namespace zr::generator
