#pragma once

#include <string>
#include <string_view>

namespace zr::host::unzip {

// The text as valid UTF-8: every byte sequence that is not a UTF-8 character (stray
// continuation bytes, overlong forms, surrogates, truncated sequences) becomes U+FFFD.
std::string displayText(std::string_view bytes);

} // namespace zr::host::unzip
