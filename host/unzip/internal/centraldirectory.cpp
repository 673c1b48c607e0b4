/*
 * Finds an archive's central directory and turns it into records. findDirectory searches the
 * file's tail for the end record, follows a ZIP64 locator if one precedes it, and works out how
 * far prepended data shifts the offsets. readCentralDirectory then loads the whole directory in
 * one read and walks it record by record, decoding the texts and resolving each local header
 * offset to a position in the file. hasLocalHeaderAt can test such a position. The integer readers
 * check no bounds, so lengths are tested before they are called.
 */
#include "host/unzip/internal/centraldirectory.h"

#include "host/unzip/internal/cp437.h"
#include "host/unzip/internal/displaytext.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <fmt/format.h>

namespace zr::host::unzip {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kRecordSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// Sizes of the fixed parts only: an end record's comment, and a directory record's name, extra
// field and comment, come on top.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kRecordSize = 46;
constexpr std::uint16_t kUtf8Flag = 0x0800;

// Little-endian, so bytes 50 4B give 0x4B50. The casts to an unsigned byte keep a negative char
// from setting the upper bits.
std::uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t u32(std::string_view b, std::size_t at) { return u16(b, at) | std::uint32_t(u16(b, at + 2)) << 16; }

std::uint64_t u64(std::string_view b, std::size_t at) { return u32(b, at) | std::uint64_t(u32(b, at + 4)) << 32; }

// When findDirectory returns, offset already includes shift; the local header offsets inside the
// records do not, and get it added one by one.
struct DirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
    std::uint64_t endOffset = 0; // where the end records start; the directory ends there
    std::uint64_t shift = 0;     // bytes prepended to the archive, added to every offset
};

std::expected<DirectoryPlace, std::string> findDirectory(ArchiveFile& file)
{
    if (file.size() < kEndSize)
        return std::unexpected("archive is too short to be a ZIP archive");
    // The end record's comment length is a 16-bit field, so the record starts within the last 22 +
    // 65535 bytes.
    const std::uint64_t tailSize = std::min<std::uint64_t>(file.size(), kEndSize + 0xFFFF);
    const std::uint64_t tailStart = file.size() - tailSize;
    auto tail = file.readExactly(tailStart, tailSize);
    if (!tail)
        return std::unexpected(tail.error());

    // Prefer the end record whose comment reaches exactly to the end of the file; a comment
    // may itself contain the signature.
    std::optional<std::size_t> found;
    // Runs backwards from the last place a whole record fits. The test comes before the decrement,
    // so position 0 is tried too: a 100-byte tail is searched from 78 down to 0.
    for (std::size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
        if (u32(*tail, at) != kEndSignature)
            continue;
        // The match nearest the end is the fallback when no comment length fits, as with extra
        // bytes after the archive.
        if (!found)
            found = at;
        if (at + kEndSize + u16(*tail, at + 20) == tail->size()) {
            found = at;
            break;
        }
    }
    if (!found)
        return std::unexpected("no end of central directory record");
    const std::string_view end = std::string_view(*tail).substr(*found, kEndSize);
    DirectoryPlace place{u32(end, 16), u32(end, 12), u16(end, 10), tailStart + *found};

    // A locator, when there is one, stands directly before the end record. Once it is seen, its
    // ZIP64 record must be readable, and there is no return to the 32-bit values.
    if (place.endOffset >= kZip64LocatorSize) {
        auto locator = file.readExactly(place.endOffset - kZip64LocatorSize, kZip64LocatorSize);
        if (locator && u32(*locator, 0) == kZip64LocatorSignature) {
            const std::uint64_t zip64EndOffset = u64(*locator, 8);
            auto zip64End = file.readExactly(zip64EndOffset, kZip64EndSize);
            if (!zip64End || u32(*zip64End, 0) != kZip64EndSignature)
                return std::unexpected("ZIP64 end of central directory record is missing");
            // The directory now ends at the ZIP64 record, so endOffset moves there for the shift
            // test below.
            place = {u64(*zip64End, 48), u64(*zip64End, 40), u64(*zip64End, 32), zip64EndOffset};
        }
    }
    // Data prepended to the archive shifts every offset; the directory then still ends
    // where the end records begin.
    if (place.offset + place.size < place.endOffset) {
        // With 1000 bytes prepended, a stored offset of 5000, a size of 300 and end records at
        // 6300, shift is 1000 and the directory starts at 6000.
        place.shift = place.endOffset - place.size - place.offset;
        place.offset += place.shift;
    }
    return place;
}

// The local header offset, from the ZIP64 extra field when the record's own field is full.
std::uint64_t localHeaderOffset(std::string_view record, std::string_view extra)
{
    std::uint64_t offset = u32(record, 42);
    if (offset != 0xFFFFFFFFu)
        return offset;
    // Each extra field is a 2-byte id, a 2-byte length and then its data.
    while (extra.size() >= 4) {
        const std::uint16_t id = u16(extra, 0);
        // Limited to the bytes left, so that remove_prefix below cannot run past the end.
        const std::size_t length = std::min<std::size_t>(u16(extra, 2), extra.size() - 4);
        if (id == kZip64ExtraId) {
            // Present in this order, each only when its 32-bit field is full.
            std::size_t at = 4;
            // Skips the uncompressed and then the compressed size. With both present the offset
            // stands at 4 + 16 = 20, which needs a field length of at least 24.
            at += u32(record, 24) == 0xFFFFFFFFu ? 8 : 0;
            at += u32(record, 20) == 0xFFFFFFFFu ? 8 : 0;
            return at + 8 <= 4 + length ? u64(extra, at) : offset;
        }
        extra.remove_prefix(4 + length);
    }
    return offset;
}

std::string decodeText(std::string_view raw, std::uint16_t flags)
{
    // The flag is only the archive's claim, so flagged text still goes through displayText, which
    // replaces malformed sequences.
    return (flags & kUtf8Flag) ? displayText(raw) : cp437ToUtf8(raw);
}

} // namespace

std::expected<std::vector<DirectoryRecord>, std::string> readCentralDirectory(ArchiveFile& file)
{
    auto place = findDirectory(file);
    if (!place)
        return std::unexpected(place.error());
    auto directory = file.readExactly(place->offset, place->size);
    if (!directory)
        return std::unexpected(directory.error());

    std::vector<DirectoryRecord> records;
    // The count comes from the archive, so it reserves room for at most 1048576 records; the
    // vector still grows beyond that.
    records.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(place->count, 1u << 20)));
    const std::string_view bytes = *directory;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < place->count; ++i) {
        // The length test below keeps at within bytes.size(), so this subtraction cannot wrap.
        if (bytes.size() - at < kRecordSize || u32(bytes, at) != kRecordSignature)
            return std::unexpected(fmt::format("central directory record {} is damaged", i));
        const std::uint16_t flags = u16(bytes, at + 8);
        const std::size_t nameLength = u16(bytes, at + 28);
        const std::size_t extraLength = u16(bytes, at + 30);
        const std::size_t commentLength = u16(bytes, at + 32);
        const std::size_t recordLength = kRecordSize + nameLength + extraLength + commentLength;
        if (bytes.size() - at < recordLength)
            return std::unexpected(fmt::format("central directory record {} is truncated", i));
        const std::string_view record = bytes.substr(at, kRecordSize);
        // After the 46 fixed bytes come name, extra field and comment, in that order. The
        // initializers follow the field order of DirectoryRecord.
        records.push_back({decodeText(bytes.substr(at + kRecordSize, nameLength), flags),
                           decodeText(bytes.substr(at + kRecordSize + nameLength + extraLength, commentLength), flags),
                           flags, u32(bytes, at + 16),
                           place->shift + localHeaderOffset(record, bytes.substr(at + kRecordSize + nameLength, extraLength))});
        at += recordLength;
    }
    return records;
}

bool hasLocalHeaderAt(ArchiveFile& archive, std::uint64_t offset)
{
    std::uint8_t signature[4];
    const auto count = archive.read(offset, signature);
    // A failed read counts as no header. The size is tested before the signature because a short
    // read leaves part of the array unset.
    return count && *count == sizeof signature &&
           u32(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature), 0) == kLocalSignature;
}

} // namespace zr::host::unzip
