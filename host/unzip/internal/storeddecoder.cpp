/*
 * Passes each chunk straight to the sink until an empty one marks the end, returning the first
 * read or write error unchanged.
 */
#include "host/unzip/internal/storeddecoder.h"

namespace zr::host::unzip {

std::expected<void, std::string> copyStored(ChunkSource& in, ChunkSink& out)
{
    for (;;) {
        auto chunk = in.next();
        if (!chunk)
            return std::unexpected(chunk.error());
        if (chunk->empty())
            return {};
        if (auto written = out.write(*chunk); !written)
            return written;
    }
}

} // namespace zr::host::unzip
