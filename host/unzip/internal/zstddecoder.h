#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 93, one or more Zstandard frames, through libzstd.
std::expected<void, std::string> decodeZstd(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
