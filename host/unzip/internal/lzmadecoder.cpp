#include "host/unzip/internal/lzmadecoder.h"

#include "host/unzip/internal/lzmapump.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fmt/format.h>

namespace zr::host::unzip {

namespace {

// 2-byte version, 2-byte properties size (little-endian), then the 5 properties bytes.
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kPropertiesSize = 5;

} // namespace

std::expected<void, std::string> decodeLzma(ChunkSource& in, ChunkSink& out, std::uint64_t size, bool endMarker)
{
    // Gather the header, which a chunk boundary may split.
    std::array<std::uint8_t, kHeaderSize + kPropertiesSize> header{};
    std::size_t have = 0;
    std::span<const std::uint8_t> rest;
    while (have < header.size()) {
        auto chunk = in.next();
        if (!chunk)
            return std::unexpected(chunk.error());
        if (chunk->empty())
            return std::unexpected("LZMA header is truncated");
        const std::size_t take = std::min(header.size() - have, chunk->size());
        std::copy_n(chunk->begin(), take, header.begin() + have);
        have += take;
        rest = chunk->subspan(take);
    }
    const unsigned propertiesSize = header[2] | (header[3] << 8);
    if (propertiesSize != kPropertiesSize)
        return std::unexpected(fmt::format("LZMA header gives {} properties bytes, expected 5", propertiesSize));

    // With an end marker the size is left unknown, so the decoder stops at the marker (the
    // caller checks the size); liblzma 5.4.1 rejects a marker after a known size when the
    // input arrives in small pieces. Without one, the decoder stops after size bytes.
    if (endMarker)
        size = UINT64_MAX;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, header.data() + kHeaderSize, kPropertiesSize) != LZMA_OK)
        return std::unexpected("LZMA properties are invalid");
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    options->ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    options->ext_size_low = static_cast<std::uint32_t>(size);
    options->ext_size_high = static_cast<std::uint32_t>(size >> 32);

    // The raw decoder takes no memory limit, so the dictionary is checked here.
    if (const std::uint64_t needed = lzma_raw_decoder_memusage(filters); needed > kLzmaMemoryLimit) {
        std::free(options);
        return std::unexpected(tooMuchMemory("LZMA", needed));
    }

    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    std::free(options);
    if (started != LZMA_OK)
        return std::unexpected("cannot start the LZMA decoder");
    stream.next_in = rest.data();
    stream.avail_in = rest.size();
    auto result = pumpLzmaStream(stream, in, out, "LZMA");
    lzma_end(&stream);
    return result;
}

} // namespace zr::host::unzip
