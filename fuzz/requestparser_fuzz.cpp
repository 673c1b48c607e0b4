// The generation service's request parser on any body: it answers every body with settings
// or the problems found, and never throws (the service would answer an escaped exception
// with a 500).
#include "generator/requestparser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        (void)zr::generator::parseGenerationRequest({reinterpret_cast<const char*>(data), size});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the request parser threw: %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "the request parser threw something that is not a std::exception\n");
        std::abort();
    }
    return 0;
}
