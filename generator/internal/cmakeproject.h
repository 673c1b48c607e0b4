#pragma once
// The files of the CMake project for arm-none-eabi-gcc that target the same generic
// Cortex-M0 as the Keil project: its CMakeLists.txt, toolchain file, linker script and
// start-up file. Every path in them is relative to the project's folder.
#include <string_view>

namespace zr::generator {

inline constexpr std::string_view kCMakeTargetName = "zr540_demo";
inline constexpr std::string_view kCMakeToolchainPath = "arm-none-eabi-gcc.cmake";
inline constexpr std::string_view kCMakeLinkerScriptPath = "cortex-m0.ld";
inline constexpr std::string_view kGccStartupPath = "User/startup_gcc.c";

std::string_view cmakeListsSource();     // CMakeLists.txt
std::string_view cmakeToolchainSource(); // arm-none-eabi-gcc.cmake
std::string_view linkerScriptSource();   // cortex-m0.ld
std::string_view gccStartupSource();     // User/startup_gcc.c

} // namespace zr::generator
