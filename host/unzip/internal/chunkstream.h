#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace zr::host::unzip {

// Compressed bytes of one entry, handed out a chunk at a time. An empty chunk means the
// entry's data has been read to its end.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    virtual std::expected<std::span<const std::uint8_t>, std::string> next() = 0;
};

// Where a decoder puts the data it has produced, a chunk at a time.
class ChunkSink {
public:
    virtual ~ChunkSink() = default;
    virtual std::expected<void, std::string> write(std::span<const std::uint8_t> data) = 0;
};

// Size of the buffers the decoders read and write through; no entry is ever held whole.
inline constexpr std::size_t kChunkSize = 256 * 1024;

} // namespace zr::host::unzip
