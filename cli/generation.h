#pragma once
// The two generations for one request body: in this process through the generator, so that
// zr540 works offline, or at a generation service when a base URL is given. Either way the
// bytes are those the service answers for the same body.
#include "cli/exitstatus.h"

#include <string>
#include <string_view>

namespace zr::cli {

// ProjectArchive is the Keil project; CMakeProjectArchive the CMake project for GCC.
enum class Product { Header, ProjectArchive, CMakeProjectArchive };

// `serviceUrl` empty: in-process. `fileName` names the input in the problems.
Outcome<std::string> generate(Product product, const std::string& request, std::string_view serviceUrl,
                              std::string_view fileName);

// The problems the generator finds in a request, as "file: field: reason" lines; empty when
// it takes the request. The service refuses exactly these.
std::string requestProblems(const std::string& request, std::string_view fileName);

} // namespace zr::cli
