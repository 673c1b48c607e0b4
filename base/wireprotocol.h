#pragma once
// The generation service's endpoints, named once for the tool's client and for our own
// service: an endpoint's URL is the service's base URL followed directly by its name.
#include <string_view>

namespace zr {

// The path under which the service answers; the base URL ends with it.
inline constexpr std::string_view kServicePathPrefix = "/zr540/";

inline constexpr char kQueryHeaderFile[] = "queryHeaderFile";
inline constexpr char kDownloadKeilProject[] = "downloadKeilProject";
// The CMake project for arm-none-eabi-gcc; the desktop tool asks only for the Keil project.
inline constexpr char kDownloadCMakeProject[] = "downloadCMakeProject";

} // namespace zr
