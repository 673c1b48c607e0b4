// The configuration-file reader on any bytes. A file that opens must be written back to
// bytes that open again as the same document: what the tool saves, it can read.
#include "config/configfile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto opened = zr::config::readConfigFile({reinterpret_cast<const char*>(data), size}, "fuzz.zr540");
    if (!opened) {
        (void)opened.error().text();
        return 0;
    }
    const auto again = zr::config::readConfigFile(zr::config::writeConfigFile(opened->document), "fuzz.zr540");
    if (!again || !again->warnings.empty() || again->document != opened->document)
        std::abort();
    return 0;
}
