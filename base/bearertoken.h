#pragma once
// The shared token a generation service may require, as the service and its clients read a
// token file alike: its text without the line end after it, at most 4 KiB, one line of
// visible ASCII so that it travels unchanged in an "Authorization: Bearer" header.
#include "base/result.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

inline constexpr std::size_t kMaxTokenFileBytes = 4096;

// The token out of a token file's text; why not, naming no byte of it.
inline Result<std::string> tokenOfText(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty())
        return Error("holds no token");
    const bool visible = std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (!visible)
        return Error("the token must be one line of visible ASCII characters, without spaces");
    return std::string(text);
}

} // namespace zr
