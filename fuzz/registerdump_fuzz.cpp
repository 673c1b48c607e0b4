// The register dump reader, comparison and import on any bytes. A dump that imports must
// agree, register for register, with the configuration it imports as.
#include "config/generationrequest.h"
#include "generator/dumpcomparison.h"
#include "generator/requestparser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text {reinterpret_cast<const char*>(data), size};
    const auto dump = zr::generator::readRegisterDump(text, "dump.txt");
    if (!dump) {
        if (dump.error().problems.empty())
            std::abort(); // a refusal always says why
        (void)dump.error().text();
        return 0;
    }
    for (const zr::generator::DumpedRegister& r : dump->registers)
        (void)zr::generator::dumpFieldsOf(*r.info, r.value);
    const auto compared = zr::generator::compareDump(*dump, zr::generator::RadioSettings {});
    (void)compared.summary();
    const auto imported = zr::generator::importDump(*dump, "dump.txt");
    if (!imported) {
        if (imported.error().problems.empty())
            std::abort();
        return 0;
    }
    const auto settings = zr::generator::parseGenerationRequest(zr::config::generationRequestOf(imported->document));
    if (!settings || zr::generator::compareDump(*dump, *settings).differing != 0)
        std::abort();
    return 0;
}
