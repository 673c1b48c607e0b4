/*
 * Decodes .xz data with liblzma under the shared memory limit, calling lzma_end after the pump
 * whether it succeeded or failed.
 */
#include "host/unzip/internal/xzdecoder.h"

#include "host/unzip/internal/lzmapump.h"

namespace zr::host::unzip {

std::expected<void, std::string> decodeXz(ChunkSource& in, ChunkSink& out)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, kLzmaMemoryLimit, 0) != LZMA_OK)
        return std::unexpected("cannot start the XZ decoder");
    auto result = pumpLzmaStream(stream, in, out, "XZ");
    lzma_end(&stream);
    return result;
}

} // namespace zr::host::unzip
