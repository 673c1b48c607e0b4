/*
 * Reads, writes and filters hex byte texts; parsing and filtering share hexDigitValue, so they
 * accept the same digits.
 */
#include "config/hexbyte.h"

#include <cctype>
#include <fmt/format.h>

namespace zr::config {

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // toupper is undefined for most negative values, hence the cast to unsigned char.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> parseHexByte(std::string_view text)
{
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Two digits at most keep this within 255: "7F" gives 7 * 16 + 15 = 127.
        value = value * 16 + digit;
    }
    return value;
}

int addressByteOf(std::string_view text)
{
    return parseHexByte(text).value_or(kDefaultAddressByte);
}

std::string formatHexByte(int byte)
{
    return fmt::format("{:X}", static_cast<unsigned>(byte & 0xFF));
}

std::string filterHexByteText(std::string_view typed)
{
    std::string kept;
    for (char c : typed) {
        // Stops after two kept digits, not two typed characters: "g1f2" gives "1F".
        if (kept.size() == 2)
            break;
        if (hexDigitValue(c) >= 0)
            kept.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return kept;
}

} // namespace zr::config
