/*
 * Makes text displayable by handing it to the base UTF-8 helper.
 */
#include "host/unzip/internal/displaytext.h"

#include "base/utf8.h"

namespace zr::host::unzip {

std::string displayText(std::string_view bytes)
{
    return zr::toValidUtf8(bytes);
}

} // namespace zr::host::unzip
