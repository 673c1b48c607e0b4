#include "host/unzip/internal/zstddecoder.h"

#include <zstd.h>

#include <memory>
#include <vector>

namespace zr::host::unzip {

std::expected<void, std::string> decodeZstd(ChunkSource& in, ChunkSink& out)
{
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context)
        return std::unexpected("cannot start the Zstandard decoder");
    std::vector<std::uint8_t> buffer(ZSTD_DStreamOutSize() > kChunkSize ? ZSTD_DStreamOutSize() : kChunkSize);
    // 0 once the last frame seen so far is complete; the data must end on such a boundary.
    std::size_t pending = 1;
    bool sawInput = false;

    for (;;) {
        auto chunk = in.next();
        if (!chunk)
            return std::unexpected(chunk.error());
        if (chunk->empty()) {
            if (!sawInput || pending != 0)
                return std::unexpected("Zstandard data ends early");
            return {};
        }
        sawInput = true;
        ZSTD_inBuffer input{chunk->data(), chunk->size(), 0};
        // Keep calling while input remains or the output buffer came back full.
        for (bool full = true; input.pos < input.size || full;) {
            ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
            pending = ZSTD_decompressStream(context.get(), &output, &input);
            if (ZSTD_isError(pending))
                return std::unexpected(std::string("Zstandard data is damaged: ") + ZSTD_getErrorName(pending));
            if (output.pos > 0) {
                if (auto written = out.write({buffer.data(), output.pos}); !written)
                    return written;
            }
            full = output.pos == output.size;
        }
    }
}

} // namespace zr::host::unzip
