// Each entry decoder on a raw stream. The first byte picks the method, the second the
// general-purpose flags (bit 1: an LZMA end marker), the third how the stream is cut into
// chunks; the rest is the compressed data.
#include "host/unzip/internal/entrydecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using namespace zr::host::unzip;

class Pieces final : public ChunkSource {
public:
    Pieces(std::span<const std::uint8_t> bytes, std::size_t piece) : m_bytes(bytes), m_piece(piece) {}
    std::expected<std::span<const std::uint8_t>, std::string> next() override
    {
        const std::size_t n = std::min(m_piece, m_bytes.size());
        const auto chunk = m_bytes.first(n);
        m_bytes = m_bytes.subspan(n);
        return chunk;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_piece;
};

// Counts what comes out and stops a stream that inflates past the size it was given.
class Counter final : public ChunkSink {
public:
    explicit Counter(std::uint64_t size) : m_size(size) {}
    std::expected<void, std::string> write(std::span<const std::uint8_t> data) override
    {
        m_written += data.size();
        if (m_written > m_size)
            return std::unexpected("longer than its size");
        return {};
    }

private:
    std::uint64_t m_size;
    std::uint64_t m_written = 0;
};

constexpr std::array<std::uint16_t, 7> kMethods {0, 8, 9, 12, 14, 93, 95};
constexpr std::uint64_t kSize = 1u << 20; // enough to pass several chunks and windows

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint16_t method = kMethods[data[0] % kMethods.size()];
    const std::uint16_t flags = data[1];
    const std::size_t piece = data[2] == 0 ? kChunkSize : data[2];
    Pieces in({data + 3, size - 3}, piece);
    Counter out(kSize);
    (void)decodeEntry({method, flags, kSize}, in, out);
    return 0;
}
