#pragma once

#include "chunkstream.h"

#include <lzma.h>

namespace zr::host::unzip {

// Runs a prepared liblzma decoder over the rest of the entry's bytes, starting with the
// bytes already in stream.next_in, until the decoder reports the end of its data.
// what names the format in error texts.
std::expected<void, std::string> pumpLzmaStream(lzma_stream& stream, ChunkSource& in, ChunkSink& out,
                                                const char* what);

} // namespace zr::host::unzip
