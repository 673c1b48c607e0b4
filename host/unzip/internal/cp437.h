#pragma once

#include <string>
#include <string_view>

namespace zr::host::unzip {

// Decodes text in code page 437, the ZIP format's encoding for names and comments whose
// entry does not carry the UTF-8 flag, into UTF-8. Bytes below 0x80 are ASCII.
std::string cp437ToUtf8(std::string_view bytes);

} // namespace zr::host::unzip
