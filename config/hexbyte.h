#pragma once
// Hex byte texts: one or two hexadecimal digits naming one byte ("CC" is 204, "A" is 10).
#include <optional>
#include <string>
#include <string_view>

namespace zr::config {

// The byte an empty text stands for wherever bytes are formed.
inline constexpr int kDefaultAddressByte = 0xCC;

// The text's value, 0 to 255, digits in either case; nothing for an empty or malformed text.
std::optional<int> parseHexByte(std::string_view text);

// The byte of an address text: its value, or 0xCC when it is empty or malformed.
int addressByteOf(std::string_view text);

// Upper case, no leading zero: 204 gives "CC", 10 gives "A", 0 gives "0".
std::string formatHexByte(int byte);

// What a hex byte input keeps of an edit: upper-cased, only 0-9 and A-F, at most two characters.
std::string filterHexByteText(std::string_view typed);

} // namespace zr::config
