#pragma once

#include "host/unzip/internal/archivefile.h"

#include <cstdint>
#include <expected>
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
    std::uint16_t flags = 0; // general-purpose bits
    std::uint32_t crc = 0;
    std::uint64_t localHeaderOffset = 0; // where the entry's local header starts in the file
};

// Reads every record of the archive's central directory, in order. Supports the ZIP64 end
// records. Meant for an archive the container reader has already accepted.
std::expected<std::vector<DirectoryRecord>, std::string> readCentralDirectory(ArchiveFile& archive);

// Whether a local header signature stands at offset in the archive. The container reader
// takes only the lengths from a local header, so a damaged one would otherwise pass.
bool hasLocalHeaderAt(ArchiveFile& archive, std::uint64_t offset);

} // namespace zr::host::unzip
