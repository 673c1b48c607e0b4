/*
 * Serves reads at any offset from one cached block and goes to the file handle for what the block
 * lacks. read() copies the cached part first, then fetches the rest directly or by refilling the
 * block; readExactly() builds on it and makes a short count an error. Each call may replace the
 * block, so calls on one object must not overlap.
 */
#include "host/unzip/internal/archivefile.h"

#include "host/unzip/internal/nativefile.h"

#include <algorithm>
#include <cstring>

namespace zr::host::unzip {

std::expected<std::size_t, std::string> ArchiveFile::read(std::uint64_t offset, std::span<std::uint8_t> into)
{
    // Past the end is 0 bytes, not an error; the test also keeps m_size - offset below from
    // wrapping.
    if (offset >= m_size || into.empty())
        return 0;
    into = into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), m_size - offset)));
    std::size_t done = 0;
    // What the block already holds.
    if (offset >= m_blockStart && offset < m_blockStart + m_block.size()) {
        done = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), m_blockStart + m_block.size() - offset));
        std::memcpy(into.data(), m_block.data() + (offset - m_blockStart), done);
        if (done == into.size())
            return done;
    }
    const std::uint64_t rest = offset + done;
    // A direct read leaves the block and m_blockStart as they were, so both still match.
    if (into.size() - done >= kDirectSize) {
        const auto count = readAt(m_file, rest, into.subspan(done));
        if (!count)
            return count;
        return done + *count;
    }
    // The next block from here on, read whole.
    m_block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, m_size - rest)));
    auto count = readAt(m_file, rest, m_block);
    if (!count) {
        // The resize has already changed the buffer, so it must not stay paired with the old
        // m_blockStart.
        m_block.clear();
        return std::unexpected(count.error());
    }
    // Shrunk to the bytes really read, so a later hit never returns filler.
    m_block.resize(*count);
    m_blockStart = rest;
    const std::size_t more = std::min(into.size() - done, m_block.size());
    std::memcpy(into.data() + done, m_block.data(), more);
    return done + more;
}

std::expected<std::string, std::string> ArchiveFile::readExactly(std::uint64_t offset, std::uint64_t length)
{
    // Subtracting avoids the wrap that offset + length could have, and bounds the allocation below
    // by the archive's size.
    if (offset > m_size || length > m_size - offset)
        return std::unexpected(std::string("central directory points past the end of the archive"));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    auto count = read(offset, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
    if (!count)
        return std::unexpected("cannot read the archive: " + count.error());
    if (*count != length)
        return std::unexpected(std::string("the archive ends early: it was cut short while it was read"));
    return bytes;
}

} // namespace zr::host::unzip
