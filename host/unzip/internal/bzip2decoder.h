#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 12, one bzip2 stream, through libbz2.
std::expected<void, std::string> decodeBzip2(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
