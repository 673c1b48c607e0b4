#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 9, Deflate64: Deflate with a 64 KiB window, length code 285 carrying 16 extra bits
// and distance codes 30 and 31. No library here reads it, so this is a decoder of our own.
std::expected<void, std::string> decodeDeflate64(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
