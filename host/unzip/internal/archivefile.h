#pragma once

#include "host/unzip/unziparchive.h"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace zr::host::unzip {

// The archive, read through its open handle in large blocks. The central directory, each
// local header and each small entry's data come out of the block last read, so that the
// entries of an archive read front to back cost one read call per block, not a seek and a
// read each; a large read goes straight to the caller's buffer, with no copy.
class ArchiveFile final {
public:
    ArchiveFile(NativeHandle file, std::uint64_t size) : m_file(file), m_size(size) {}

    std::uint64_t size() const { return m_size; }

    // Up to into.size() bytes at offset; fewer only where the archive ends.
    std::expected<std::size_t, std::string> read(std::uint64_t offset, std::span<std::uint8_t> into);
    // Exactly length bytes at offset.
    std::expected<std::string, std::string> readExactly(std::uint64_t offset, std::uint64_t length);

    static constexpr std::size_t kBlockSize = 1 << 20;
    static constexpr std::size_t kDirectSize = 64 * 1024;

private:
    NativeHandle m_file;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_block;
    std::uint64_t m_blockStart = 0;
};

} // namespace zr::host::unzip
