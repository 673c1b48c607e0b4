#include "genservice/tokenfile.h"

#include <algorithm>

namespace zr::genservice {

bool isSameToken(std::string_view offered, std::string_view token)
{
    // Every byte of the longer one is looked at, whatever the first difference; only the
    // token's length may show, which a caller that guesses learns nothing from.
    const std::size_t length = std::max(offered.size(), token.size());
    unsigned char difference = offered.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char a = i < offered.size() ? static_cast<unsigned char>(offered[i]) : 0;
        const unsigned char b = i < token.size() ? static_cast<unsigned char>(token[i]) : 0;
        difference |= static_cast<unsigned char>(a ^ b);
    }
    return difference == 0;
}

} // namespace zr::genservice
