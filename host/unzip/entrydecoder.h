#pragma once

#include "chunkstream.h"

namespace zr::host::unzip {

// Compression methods this unit reads, by their number in the ZIP format.
bool isSupportedMethod(std::uint16_t method);

// Readable name of a method for error texts ("PPMd", "method 77").
std::string methodName(std::uint16_t method);

// Decodes one entry's compressed bytes with the decoder of its method; size is the
// uncompressed size recorded in the central directory.
std::expected<void, std::string> decodeEntry(std::uint16_t method, std::uint64_t size, ChunkSource& in,
                                             ChunkSink& out);

} // namespace zr::host::unzip
