#pragma once
// The two tables of docs/register-map.md, written from the register table, so that the
// document says what the code does. `zr540-register-doc` rewrites them in place; a test
// fails while the document and the table differ.
#include "base/result.h"

#include <string>
#include <string_view>

namespace zr::generator {

// Each table stands between its two marker lines; the text outside them is the document's own.
inline constexpr std::string_view kRegisterListBegin = "<!-- register list: written by zr540-register-doc -->";
inline constexpr std::string_view kRegisterListEnd = "<!-- end of register list -->";
inline constexpr std::string_view kBitFieldsBegin = "<!-- bit fields: written by zr540-register-doc -->";
inline constexpr std::string_view kBitFieldsEnd = "<!-- end of bit fields -->";

// Register, address, size and purpose, one row each, by address.
std::string registerListMarkdown();
// Every field that is not reserved: register, bits, field, configuration fields, value.
std::string bitFieldsMarkdown();

// The document with both tables written afresh; an error naming a marker that is missing
// or out of order.
Result<std::string> withRegisterTables(std::string_view document);

} // namespace zr::generator
