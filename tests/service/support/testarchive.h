#pragma once
// Small ZIP archives made by the test itself.
#include <string>
#include <utility>
#include <vector>

namespace zr::test {

// The bytes of an archive holding `files` (name, contents), each stored with Deflate.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files);

} // namespace zr::test
