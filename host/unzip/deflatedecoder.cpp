/*
 * Inflates a raw Deflate stream with ISA-L, pulling compressed chunks from the source and pushing
 * each filled piece of output to the sink. Input is fetched only when the decoder has used up the
 * last chunk and has no more output to give. Success requires the stream's own end mark.
 */
#include "deflatedecoder.h"

#include <isa-l/igzip_lib.h>

#include <memory>
#include <vector>

namespace zr::host::unzip {

namespace {

std::string inflateErrorText(int code)
{
    switch (code) {
    case ISAL_INVALID_BLOCK: return "invalid Deflate block";
    case ISAL_INVALID_SYMBOL: return "invalid Deflate symbol";
    case ISAL_INVALID_LOOKBACK: return "invalid Deflate distance";
    default: return "Deflate error " + std::to_string(code);
    }
}

} // namespace

std::expected<void, std::string> decodeDeflate(ChunkSource& in, ChunkSink& out)
{
    // The state holds two windows' worth of buffers; keep it off the stack.
    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    // Raw Deflate, with no gzip or zlib header or checksum to parse. Set after the init call,
    // which resets the state.
    state->crc_flag = ISAL_DEFLATE;
    std::vector<std::uint8_t> buffer(kChunkSize);

    for (;;) {
        const std::uint32_t availInBefore = state->avail_in;
        state->next_out = buffer.data();
        state->avail_out = static_cast<std::uint32_t>(buffer.size());
        const int status = isal_inflate(state.get());
        // Only negative codes are errors; a positive one, such as end of input, is a normal stop.
        if (status < 0)
            return std::unexpected(inflateErrorText(status));
        const std::size_t produced = buffer.size() - state->avail_out;
        if (produced > 0) {
            if (auto written = out.write({buffer.data(), produced}); !written)
                return written;
        }
        if (state->block_state == ISAL_BLOCK_FINISH)
            return {};
        // The decoder may still hold output in its own buffers, so it is called again until a call
        // produces nothing.
        if (produced > 0)
            continue;
        if (state->avail_in > 0) {
            // No output and no input consumed: another call would do the same, and the loop would
            // never end.
            if (state->avail_in == availInBefore)
                return std::unexpected("Deflate data does not progress");
            continue;
        }
        auto chunk = in.next();
        if (!chunk)
            return std::unexpected(chunk.error());
        if (chunk->empty())
            return std::unexpected("Deflate data ends early");
        // The decoder reads straight from the chunk, so its bytes must stay valid until avail_in
        // is 0.
        state->next_in = const_cast<std::uint8_t*>(chunk->data());
        state->avail_in = static_cast<std::uint32_t>(chunk->size());
    }
}

} // namespace zr::host::unzip
