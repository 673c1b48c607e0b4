/*
 * Decompresses one bzip2 stream from the source into the sink through libbz2. The outer loop
 * fetches a chunk when the last one is used up, the inner one empties the decoder into a fixed
 * buffer. Only the stream's end mark gives success; the small owner class releases the decoder on
 * each way out.
 */
#include "host/unzip/internal/bzip2decoder.h"

#include <bzlib.h>

#include <vector>
#include <fmt/format.h>

namespace zr::host::unzip {

namespace {

class Bzip2Stream final {
public:
    Bzip2Stream() { m_ok = BZ2_bzDecompressInit(&m_stream, 0, 0) == BZ_OK; }
    ~Bzip2Stream()
    {
        // After a failed start there is no decoder state to release.
        if (m_ok)
            BZ2_bzDecompressEnd(&m_stream);
    }
    // libbz2's state points back at the bz_stream it was started with, so a copy could not be
    // used, and both would release the same state.
    Bzip2Stream(const Bzip2Stream&) = delete;
    Bzip2Stream& operator=(const Bzip2Stream&) = delete;

    bool ok() const { return m_ok; }
    bz_stream& get() { return m_stream; }

private:
    // Zeroed before the init call, which reads the allocator fields: null ones select malloc and
    // free.
    bz_stream m_stream{};
    bool m_ok = false;
};

} // namespace

std::expected<void, std::string> decodeBzip2(ChunkSource& in, ChunkSink& out)
{
    Bzip2Stream stream;
    if (!stream.ok())
        return std::unexpected("cannot start the bzip2 decoder");
    bz_stream& s = stream.get();
    std::vector<char> buffer(kChunkSize);

    for (;;) {
        if (s.avail_in == 0) {
            auto chunk = in.next();
            if (!chunk)
                return std::unexpected(chunk.error());
            if (chunk->empty())
                return std::unexpected("bzip2 data ends early");
            // libbz2 declares its input pointer non-const but only reads through it. The chunk
            // must stay valid until avail_in is 0.
            s.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(chunk->data()));
            s.avail_in = static_cast<unsigned>(chunk->size());
        }
        // Drain everything the current input yields before asking for more.
        for (;;) {
            s.next_out = buffer.data();
            s.avail_out = static_cast<unsigned>(buffer.size());
            const int status = BZ2_bzDecompress(&s);
            if (status != BZ_OK && status != BZ_STREAM_END)
                return std::unexpected(fmt::format("bzip2 data is damaged (error {})", status));
            // Written before the status is tested for the end, since the call that reports
            // BZ_STREAM_END may also deliver the last bytes.
            const std::size_t produced = buffer.size() - s.avail_out;
            if (produced > 0) {
                auto written = out.write({reinterpret_cast<const std::uint8_t*>(buffer.data()), produced});
                if (!written)
                    return written;
            }
            if (status == BZ_STREAM_END)
                return {};
            // Room left in the buffer means the decoder stopped for want of input. A full buffer
            // may hide more output, so it is called again first.
            if (s.avail_out > 0)
                break;
        }
    }
}

} // namespace zr::host::unzip
