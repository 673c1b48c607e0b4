#pragma once

#include "chunkstream.h"

namespace zr::host::unzip {

// Method 14: a 2-byte version, a 2-byte properties size and the LZMA properties, then raw
// LZMA data that may or may not end with an end marker; size is the entry's uncompressed size.
std::expected<void, std::string> decodeLzma(ChunkSource& in, ChunkSink& out, std::uint64_t size);

} // namespace zr::host::unzip
