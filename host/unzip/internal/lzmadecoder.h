#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 14: a 2-byte version, a 2-byte properties size and the LZMA properties, then raw
// LZMA data. The entry's flag bit 1 says whether the data ends with an end marker
// (endMarker); without one, it ends after size bytes of output.
std::expected<void, std::string> decodeLzma(ChunkSource& in, ChunkSink& out, std::uint64_t size, bool endMarker);

} // namespace zr::host::unzip
