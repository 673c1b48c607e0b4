/*
 * Feeds a liblzma stream from a chunk source and passes what it decodes to a sink, one buffer at a
 * time. The caller initialises the stream and calls lzma_end itself, whatever the result. Input is
 * fetched when the stream has used up what it had, so bytes the caller left in it are decoded
 * first.
 */
#include "host/unzip/internal/lzmapump.h"

#include <vector>
#include <fmt/format.h>

namespace zr::host::unzip {

std::string tooMuchMemory(const char* what, std::uint64_t needed)
{
    // Rounding up keeps the message consistent: one byte over the 128 MiB limit reads as 129 MiB,
    // not 128.
    constexpr std::uint64_t kMiB = 1u << 20;
    return std::string(what) + " data needs " + std::to_string((needed + kMiB - 1) / kMiB) +
           " MiB of memory to decode, more than the " + std::to_string(kLzmaMemoryLimit / kMiB) + " MiB allowed";
}

std::expected<void, std::string> pumpLzmaStream(lzma_stream& stream, ChunkSource& in, ChunkSink& out,
                                                const char* what)
{
    std::vector<std::uint8_t> buffer(kChunkSize);
    bool inputEnded = false;
    for (;;) {
        if (stream.avail_in == 0 && !inputEnded) {
            auto chunk = in.next();
            if (!chunk)
                return std::unexpected(chunk.error());
            inputEnded = chunk->empty();
            stream.next_in = chunk->data();
            stream.avail_in = chunk->size();
        }
        stream.next_out = buffer.data();
        stream.avail_out = buffer.size();
        // Once an empty chunk has ended the input, LZMA_FINISH is passed on each further call;
        // data cut short then makes no progress and comes back as LZMA_BUF_ERROR.
        const lzma_ret status = lzma_code(&stream, inputEnded ? LZMA_FINISH : LZMA_RUN);
        const std::size_t produced = buffer.size() - stream.avail_out;
        if (produced > 0) {
            // Written before the status is examined, because the last bytes can arrive together
            // with LZMA_STREAM_END.
            if (auto written = out.write({buffer.data(), produced}); !written)
                return written;
        }
        switch (status) {
        case LZMA_OK:
            break;
        case LZMA_STREAM_END:
            return {};
        case LZMA_BUF_ERROR:
            return std::unexpected(std::string(what) + " data ends early");
        case LZMA_MEM_ERROR:
            return std::unexpected(std::string("out of memory while decoding ") + what);
        case LZMA_MEMLIMIT_ERROR:
            return std::unexpected(tooMuchMemory(what, lzma_memusage(&stream)));
        case LZMA_OPTIONS_ERROR:
            return std::unexpected(std::string(what) + " data uses unsupported options");
        default:
            return std::unexpected(fmt::format("{} data is damaged (error {})", what, static_cast<int>(status)));
        }
    }
}

} // namespace zr::host::unzip
