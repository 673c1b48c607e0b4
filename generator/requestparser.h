#pragma once
// Reads a generation request body into checked settings. Every problem found is
// reported, one line each, naming the field; the first problem stops nothing.
#include "radiosettings.h"
#include "result.h"

#include <string_view>

namespace zr::generator {

// Lists and objects nested deeper than this are refused; the deepest field, `rxAddr`, needs 4.
inline constexpr int kMaxRequestDepth = 16;

// The request body as the tool posts it: one JSON object whose keys may come in any
// order and may include keys the generators do not read (display texts, `is_def`,
// `isTest`). The error text holds one line per problem, "field: problem".
Result<RadioSettings> parseGenerationRequest(std::string_view body);

} // namespace zr::generator
