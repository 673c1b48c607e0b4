#pragma once
// Strict UTF-8, the one check every layer uses: no overlong forms, no surrogates, nothing
// above U+10FFFF, no truncated sequence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

// The length of the valid UTF-8 character at the start of `s`, or 0 when there is none.
inline std::size_t utf8CharLength(std::string_view s)
{
    if (s.empty())
        return 0;
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    if (b0 < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    std::uint32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, lowest = 0x80, c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, lowest = 0x800, c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, lowest = 0x10000, c = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

inline bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = utf8CharLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

// The text as valid UTF-8: every byte that does not start a UTF-8 character (stray
// continuation bytes, overlong forms, surrogates, truncated sequences) becomes U+FFFD.
inline std::string toValidUtf8(std::string_view bytes)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8CharLength(bytes);
        if (length == 0) {
            text += kReplacement;
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return text;
}

} // namespace zr
