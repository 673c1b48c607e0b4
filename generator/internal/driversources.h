#pragma once
// The fixed C sources of the project: the ZR540 driver, the board hooks the user fills
// in, and a Cortex-M0 start-up file. They take every setting from easy_reg.h.
#include <string_view>

namespace zr::generator {

std::string_view driverHeaderSource();  // Driver/zr540.h
std::string_view driverSource();        // Driver/zr540.c
std::string_view portSource();          // User/zr540_port.c
std::string_view startupSource();       // User/startup.c

} // namespace zr::generator
