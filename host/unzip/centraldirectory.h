#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace zr::host::unzip {

// What this unit takes from an archive's central directory record itself rather than from
// the container reader: the name and comment exactly as stored (the reader turns a NUL in
// a name into a space, which would hide it from the name check) and the UTF-8 flag that
// decides how they are decoded.
struct DirectoryRecord {
    std::string name;    // decoded to UTF-8; may hold NUL characters
    std::string comment; // decoded to UTF-8
    std::uint32_t crc = 0;
};

// Reads every record of the central directory of the archive at path, in order. Supports
// the ZIP64 end records. Meant for an archive the container reader has already accepted.
std::expected<std::vector<DirectoryRecord>, std::string> readCentralDirectory(const std::filesystem::path& path);

} // namespace zr::host::unzip
