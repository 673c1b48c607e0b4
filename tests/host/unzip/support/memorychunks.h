#pragma once

// Chunk streams in memory, for feeding a decoder and keeping what it produces.

#include "host/unzip/internal/chunkstream.h"

#include <algorithm>
#include <string>

namespace zr::host::unziptest {

// Hands out the bytes in pieces of a chosen size.
class MemorySource final : public unzip::ChunkSource {
public:
    MemorySource(const std::string& bytes, std::size_t chunk) : m_bytes(bytes), m_chunk(chunk) {}
    std::expected<std::span<const std::uint8_t>, std::string> next() override
    {
        const std::size_t n = std::min(m_chunk, m_bytes.size() - m_at);
        std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + m_at, n);
        m_at += n;
        return piece;
    }

private:
    const std::string& m_bytes;
    std::size_t m_chunk;
    std::size_t m_at = 0;
};

class StringSink final : public unzip::ChunkSink {
public:
    std::expected<void, std::string> write(std::span<const std::uint8_t> data) override
    {
        text.append(reinterpret_cast<const char*>(data.data()), data.size());
        return {};
    }
    std::string text;
};

} // namespace zr::host::unziptest
