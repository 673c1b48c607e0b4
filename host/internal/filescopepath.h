#pragma once
// The path check under the file scope, in plain C++ so that it can be exercised without Qt.
// A path is resolved the way the system will resolve it when it is used: made absolute, and
// walked component by component, each symbolic link met in the part that exists followed by
// the system before a later ".." applies. The file commands then act on the resolved path, so
// the path that is checked is the path that is used.
#include <expected>
#include <filesystem>
#include <string>

namespace zr::host {

// The resolved path, or why there is none: an empty path, a NUL in it, or a symbolic link
// that the system cannot follow (its target missing, a loop, no access).
std::expected<std::filesystem::path, std::string> resolveScopePath(const std::filesystem::path& path);

} // namespace zr::host
