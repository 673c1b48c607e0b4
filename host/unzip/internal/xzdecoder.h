#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 95, an .xz stream, through liblzma (which also checks the stream's own check).
std::expected<void, std::string> decodeXz(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
