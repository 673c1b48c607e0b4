/*
 * Inflates raw Deflate by feeding source chunks to ISA-L and writing each filled output buffer to
 * the sink. The loop drains the inflater's output before it asks for more input, and it ends at
 * the final block or at the first error.
 */
#include "host/unzip/internal/deflatedecoder.h"

#include <isa-l/igzip_lib.h>

#include <memory>
#include <vector>
#include <fmt/format.h>

namespace zr::host::unzip {

namespace {

std::string inflateErrorText(int code)
{
    switch (code) {
    case ISAL_INVALID_BLOCK: return "invalid Deflate block";
    case ISAL_INVALID_SYMBOL: return "invalid Deflate symbol";
    case ISAL_INVALID_LOOKBACK: return "invalid Deflate distance";
    default: return fmt::format("Deflate error {}", code);
    }
}

} // namespace

namespace {

// The inflater's state (two windows' worth of buffers) and the output buffer, kept per
// thread and reused: allocating and clearing them afresh for every entry cost more than
// inflating an archive of small files itself.
struct InflateWorkspace {
    inflate_state state;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kChunkSize);
};

InflateWorkspace& workspace()
{
    thread_local std::unique_ptr<InflateWorkspace> kept;
    // Plain new leaves the large state uninitialized; isal_inflate_init prepares it for each
    // entry.
    if (!kept)
        kept.reset(new InflateWorkspace);
    return *kept;
}

} // namespace

std::expected<void, std::string> decodeDeflate(ChunkSource& in, ChunkSink& out)
{
    // Shared by all calls on this thread, so the source and sink must not start another Deflate
    // decode from within this one.
    InflateWorkspace& space = workspace();
    inflate_state* state = &space.state;
    isal_inflate_init(state);
    // Selects a bare Deflate stream, with no gzip or zlib wrapper.
    state->crc_flag = ISAL_DEFLATE;
    std::vector<std::uint8_t>& buffer = space.buffer;

    for (;;) {
        const std::uint32_t availInBefore = state->avail_in;
        state->next_out = buffer.data();
        state->avail_out = static_cast<std::uint32_t>(buffer.size());
        const int status = isal_inflate(state);
        if (status < 0)
            return std::unexpected(inflateErrorText(status));
        const std::size_t produced = buffer.size() - state->avail_out;
        if (produced > 0) {
            if (auto written = out.write({buffer.data(), produced}); !written)
                return written;
        }
        // Tested after the write, so the last bytes reach the sink.
        if (state->block_state == ISAL_BLOCK_FINISH)
            return {};
        if (produced > 0)
            continue;
        if (state->avail_in > 0) {
            // No output and no input consumed would repeat forever.
            if (state->avail_in == availInBefore)
                return std::unexpected("Deflate data does not progress");
            continue;
        }
        // Reached only when the previous chunk is used up, so the source may reuse its memory.
        auto chunk = in.next();
        if (!chunk)
            return std::unexpected(chunk.error());
        if (chunk->empty())
            return std::unexpected("Deflate data ends early");
        state->next_in = const_cast<std::uint8_t*>(chunk->data());
        state->avail_in = static_cast<std::uint32_t>(chunk->size());
    }
}

} // namespace zr::host::unzip
