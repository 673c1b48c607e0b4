#pragma once

#include "host/unzip/internal/chunkstream.h"

namespace zr::host::unzip {

// Method 0: the entry's bytes are its data.
std::expected<void, std::string> copyStored(ChunkSource& in, ChunkSink& out);

} // namespace zr::host::unzip
