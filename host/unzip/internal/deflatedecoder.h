#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 8, raw Deflate, through ISA-L's streaming inflater.
std::expected<void, std::string> decodeDeflate(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
