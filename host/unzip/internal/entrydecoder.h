#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Compression methods this unit reads, by their number in the ZIP format.
bool isSupportedMethod(std::uint16_t method);

// Readable name of a method for error texts ("PPMd", "method 77").
std::string methodName(std::uint16_t method);

// How one entry's data is coded, as its central directory record says.
struct EntryCoding {
    std::uint16_t method = 0;
    std::uint16_t flags = 0;   // general-purpose bits; bit 1 marks an LZMA end marker
    std::uint64_t size = 0;    // uncompressed size
};

// Decodes one entry's compressed bytes with the decoder of its method.
std::expected<void, std::string> decodeEntry(const EntryCoding& coding, ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
