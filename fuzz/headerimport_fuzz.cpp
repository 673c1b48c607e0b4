// The register-header import on any bytes. A header that imports must write a header that
// imports again to the same configuration: what the import reads, the tool can write back.
#include "config/generationrequest.h"
#include "generator/headercomparison.h"
#include "generator/headerimport.h"
#include "generator/headerwriter.h"
#include "generator/requestparser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text {reinterpret_cast<const char*>(data), size};
    (void)zr::generator::registerDifferences(text, text, "easy_reg.h");
    const auto imported = zr::generator::importHeader(text, "easy_reg.h");
    if (!imported) {
        if (imported.error().problems.empty())
            std::abort(); // a refusal always says why
        (void)imported.error().text();
        return 0;
    }
    const auto settings = zr::generator::parseGenerationRequest(zr::config::generationRequestOf(imported->document));
    if (!settings)
        std::abort();
    const auto again = zr::generator::importHeader(zr::generator::writeHeader(*settings), "easy_reg.h");
    if (!again || again->document != imported->document)
        std::abort();
    return 0;
}
