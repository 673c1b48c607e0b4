#pragma once
// Failures cross layer boundaries as values: a result or an error text.
#include <expected>
#include <string>

namespace zr {

template <typename T>
using Result = std::expected<T, std::string>;

using Error = std::unexpected<std::string>;

} // namespace zr
