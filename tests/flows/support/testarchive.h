#pragma once
// Small ZIP archives made by the test itself.
#include <string>
#include <utility>
#include <vector>

namespace zr::test {

enum class ZipMethod { Deflate, Store };

// The bytes of an archive holding `files` (name, contents), each compressed with `method`.
// Stored entries keep their contents literally in the archive, where a test can damage them.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files,
                    ZipMethod method = ZipMethod::Deflate);

} // namespace zr::test
