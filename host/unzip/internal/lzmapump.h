#pragma once

#include "host/unzip/internal/chunkstream.h"

#include <lzma.h>

namespace zr::host::unzip {

// The most memory an LZMA or XZ entry may make its decoder take. The archive chooses its
// dictionary, so without a bound a tiny entry could ask for gigabytes; this admits twice the
// 64 MiB dictionary of the largest presets that 7-Zip and xz write.
inline constexpr std::uint64_t kLzmaMemoryLimit = 128u << 20;

// The text for a stream that needs more memory than kLzmaMemoryLimit.
std::string tooMuchMemory(const char* what, std::uint64_t needed);

// Runs a prepared liblzma decoder over the rest of the entry's bytes, starting with the
// bytes already in stream.next_in, until the decoder reports the end of its data.
// what names the format in error texts.
std::expected<void, std::string> pumpLzmaStream(lzma_stream& stream, ChunkSource& in, ChunkSink& out,
                                                const char* what);

} // namespace zr::host::unzip
