// The generation service's request parser on any body.
#include "requestparser.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)zr::generator::parseGenerationRequest({reinterpret_cast<const char*>(data), size});
    return 0;
}
