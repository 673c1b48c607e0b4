/*
 * Decodes Deflate64 by pulling bits from the source, turning them into symbols through Huffman
 * tables and writing the result into a sliding window that passes it to the sink. The decoder
 * loops over blocks, and each compressed block first rebuilds both tables, while the bit reader
 * and the window carry on from block to block, so a match can reach into an earlier block. Helpers
 * report errors by throwing, including errors handed back by the source or the sink, and the entry
 * function turns them into a returned value.
 */
#include "host/unzip/internal/deflate64decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zr::host::unzip {

namespace {

// Equals the farthest distance the tables can express: code 31 gives 49153 plus 14 extra bits, at
// most 49153 + 16383 = 65536.
constexpr std::size_t kWindowSize = 64 * 1024;
constexpr std::size_t kMaxMatch = 3 + 65535; // length code 285: base 3, 16 extra bits
constexpr unsigned kMaxCodeBits = 15;

// Indexed by symbol minus 257 and paired with the extra-bit counts below. Symbol 265 is index 8:
// base 11 with one extra bit, so length 11 or 12.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
constexpr std::array<std::uint32_t, 32> kDistanceBase = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,    49,    65,    97,    129,   193,
    257,  385,  513,  769,  1025, 1537,  2049,  3073,  4097,  6145,  8193,  12289, 16385, 24577, 32769, 49153};
constexpr std::array<std::uint8_t, 32> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                         7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// The order in which a dynamic block stores the lengths of its code-length code. Those left out at
// the end of the list stay zero.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// Thrown inside the decoder only; decodeDeflate64 turns it into an error value.
struct DecodeFailure {
    std::string text;
};

[[noreturn]] void fail(std::string text) { throw DecodeFailure{std::move(text)}; }

// Least-significant-bit-first reader over the entry's chunks.
class BitReader final {
public:
    explicit BitReader(ChunkSource& in) : m_in(in) {}

    // Tops the buffer up to at least 57 bits, or fewer when the data has ended.
    void fill()
    {
        // A byte is added only while at most 56 bits are held, so the shift never drops bits off
        // the top of the 64-bit buffer.
        while (m_count <= 56) {
            if (m_pos == m_chunk.size()) {
                if (m_ended)
                    return;
                auto chunk = m_in.next();
                if (!chunk)
                    fail(chunk.error());
                m_chunk = *chunk;
                m_pos = 0;
                if (m_chunk.empty()) {
                    // Remembers the end, so the source is not asked again after its empty chunk.
                    m_ended = true;
                    return;
                }
            }
            m_bits |= std::uint64_t(m_chunk[m_pos++]) << m_count;
            m_count += 8;
        }
    }

    std::uint32_t bits(unsigned n)
    {
        if (m_count < n) {
            fill();
            if (m_count < n)
                fail("Deflate64 data ends early");
        }
        const auto value = static_cast<std::uint32_t>(m_bits & ((std::uint64_t(1) << n) - 1));
        m_bits >>= n;
        m_count -= n;
        return value;
    }

    // Bytes enter the buffer whole, so the count modulo 8 is what remains of the current byte:
    // with 61 bits held, 5 are dropped. When already aligned it reads nothing.
    void alignToByte() { bits(m_count % 8); }

    std::uint64_t peekBuffer() const { return m_bits; }
    unsigned available() const { return m_count; }
    void drop(unsigned n)
    {
        m_bits >>= n;
        m_count -= n;
    }

private:
    ChunkSource& m_in;
    // Points into the source's memory, so those bytes must stay valid until the following next()
    // call.
    std::span<const std::uint8_t> m_chunk;
    std::size_t m_pos = 0;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
    bool m_ended = false;
};

// Canonical Huffman code decoded through one table indexed by the next maxBits input bits.
class HuffmanTable final {
public:
    // Takes one code length per symbol, at most 15, where 0 means the symbol is unused. Codes are
    // numbered by length, then by symbol: lengths {2, 1, 3, 3} give 10, 0, 110 and 111.
    void build(const std::uint8_t* lengths, std::size_t symbols)
    {
        std::array<std::uint16_t, kMaxCodeBits + 1> count{};
        m_maxBits = 1;
        for (std::size_t s = 0; s < symbols; ++s) {
            ++count[lengths[s]];
            m_maxBits = std::max<unsigned>(m_maxBits, lengths[s]);
        }
        // Unused symbols take no code space and must not shift the first codes computed below.
        count[0] = 0;
        // Counts the codes still free at each length. Three codes of length 1 give 2 - 3 = -1 and
        // fail; a positive rest is accepted, and its table slots stay zero for decode() to reject.
        int left = 1;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            left = (left << 1) - count[len];
            if (left < 0)
                fail("Deflate64 Huffman code is over-subscribed");
        }
        std::array<std::uint32_t, kMaxCodeBits + 2> next{};
        for (unsigned len = 1; len <= kMaxCodeBits; ++len)
            next[len + 1] = (next[len] + count[len]) << 1;
        m_table.assign(std::size_t(1) << m_maxBits, 0);
        for (std::size_t s = 0; s < symbols; ++s) {
            const unsigned len = lengths[s];
            if (len == 0)
                continue;
            const std::uint32_t code = next[len]++;
            // Huffman codes arrive with their top bit first, but the reader's next bit is its
            // lowest, so the index needs the code mirrored: 110 becomes 011.
            std::uint32_t reversed = 0;
            for (unsigned i = 0; i < len; ++i)
                reversed |= ((code >> i) & 1u) << (len - 1 - i);
            const auto entry = static_cast<std::uint32_t>(s << 4 | len);
            // Fills each slot whose low bits equal the code, whatever bits follow. In an 8-slot
            // table, code 10 mirrored is 1 with length 2, so slots 1 and 5 are set.
            for (std::size_t i = reversed; i < m_table.size(); i += std::size_t(1) << len)
                m_table[i] = entry;
        }
    }

    unsigned decode(BitReader& reader) const
    {
        // Near the end of the data fewer bits than this may remain. The missing ones read as zero,
        // and a short code can still be decoded; the length check below catches a code that needs
        // bits that are not there.
        if (reader.available() < m_maxBits)
            reader.fill();
        const std::uint32_t entry = m_table[reader.peekBuffer() & ((std::uint64_t(1) << m_maxBits) - 1)];
        const unsigned len = entry & 15u;
        if (len == 0)
            fail("Deflate64 data holds an invalid code");
        if (len > reader.available())
            fail("Deflate64 data ends early");
        reader.drop(len);
        return entry >> 4;
    }

private:
    std::vector<std::uint32_t> m_table;
    unsigned m_maxBits = 1;
};

// Output side: keeps the last 64 KiB for matches and hands the rest to the sink.
class Window final {
public:
    explicit Window(ChunkSink& out) : m_out(out), m_buffer(kWindowSize + kChunkSize + kMaxMatch) {}

    // Makes room for n more bytes, n being at most kMaxMatch. Pending output must go to the sink
    // before the move overwrites it; the last 64 KiB stay, which leaves room for any match.
    void reserve(std::size_t n)
    {
        if (m_end + n <= m_buffer.size())
            return;
        emit();
        const std::size_t keep = std::min(m_end, kWindowSize);
        std::memmove(m_buffer.data(), m_buffer.data() + m_end - keep, keep);
        m_end = keep;
        m_emitted = keep;
    }

    void literal(std::uint8_t byte)
    {
        reserve(1);
        m_buffer[m_end++] = byte;
        ++m_total;
    }

    void match(std::size_t length, std::size_t distance)
    {
        // The total counts all output so far, unlike m_end, which falls back when the buffer is
        // shifted.
        if (distance > m_total || distance > kWindowSize)
            fail("Deflate64 distance reaches before the start of the data");
        // Must come before the pointers are taken, since it can move the buffer's contents and
        // change m_end.
        reserve(length);
        std::uint8_t* to = m_buffer.data() + m_end;
        const std::uint8_t* from = to - distance;
        // Copies forward byte by byte because the ranges may overlap: distance 1 with length 5
        // repeats the last byte five times.
        for (std::size_t i = 0; i < length; ++i)
            to[i] = from[i];
        m_end += length;
        m_total += length;
    }

    void emit()
    {
        if (m_end > m_emitted) {
            if (auto written = m_out.write({m_buffer.data() + m_emitted, m_end - m_emitted}); !written)
                fail(written.error());
        }
        m_emitted = m_end;
    }

private:
    ChunkSink& m_out;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_end = 0;
    // Bytes before this index have already gone to the sink and are kept only as match history.
    std::size_t m_emitted = 0;
    std::uint64_t m_total = 0;
};

class Deflate64Decoder final {
public:
    Deflate64Decoder(ChunkSource& in, ChunkSink& out) : m_reader(in), m_window(out) {}

    void run()
    {
        bool last = false;
        while (!last) {
            // Each block starts with three bits: the last-block flag, then a two-bit type.
            last = m_reader.bits(1) == 1;
            switch (m_reader.bits(2)) {
            case 0: storedBlock(); break;
            case 1: fixedTables(); compressedBlock(); break;
            case 2: dynamicTables(); compressedBlock(); break;
            default: fail("Deflate64 data holds an invalid block type");
            }
        }
        // Output otherwise leaves the window only when it fills up, so the remainder is sent here.
        m_window.emit();
    }

private:
    void storedBlock()
    {
        m_reader.alignToByte();
        const std::uint32_t length = m_reader.bits(16);
        // The length is followed by its complement: length 5 comes with 0xFFFA, and 0xFFFA ^
        // 0xFFFF is 5 again.
        if ((m_reader.bits(16) ^ 0xFFFFu) != length)
            fail("Deflate64 stored block has a damaged length");
        for (std::uint32_t i = 0; i < length; ++i)
            m_window.literal(static_cast<std::uint8_t>(m_reader.bits(8)));
    }

    void fixedTables()
    {
        // Symbols 286 and 287 are needed to complete the code, though compressedBlock() rejects
        // them as lengths.
        std::array<std::uint8_t, 288> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.end(), 8);
        m_literals.build(lengths.data(), lengths.size());
        std::array<std::uint8_t, 32> distances{};
        distances.fill(5);
        m_distances.build(distances.data(), distances.size());
    }

    void dynamicTables()
    {
        const unsigned literalCount = m_reader.bits(5) + 257;
        const unsigned distanceCount = m_reader.bits(5) + 1;
        const unsigned codeLengthCount = m_reader.bits(4) + 4;
        if (literalCount > 286)
            fail("Deflate64 block declares too many length codes");
        std::array<std::uint8_t, 19> codeLengthLengths{};
        for (unsigned i = 0; i < codeLengthCount; ++i)
            codeLengthLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(m_reader.bits(3));
        HuffmanTable codeLengths;
        codeLengths.build(codeLengthLengths.data(), codeLengthLengths.size());

        // Literal and distance lengths form one sequence, so a repeat may run across the border
        // between them. The array fits the largest accepted counts, 286 and 32.
        std::array<std::uint8_t, 286 + 32> lengths{};
        const unsigned total = literalCount + distanceCount;
        for (unsigned i = 0; i < total;) {
            const unsigned symbol = codeLengths.decode(m_reader);
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            unsigned repeat = 0;
            if (symbol == 16) {
                if (i == 0)
                    fail("Deflate64 block repeats a code length before the first one");
                value = lengths[i - 1];
                repeat = 3 + m_reader.bits(2);
            } else if (symbol == 17) {
                repeat = 3 + m_reader.bits(3);
            } else {
                repeat = 11 + m_reader.bits(7);
            }
            // Checked before filling: at i = 315 of 318, a repeat of 4 would write past the end of
            // the array.
            if (i + repeat > total)
                fail("Deflate64 block's code lengths overrun their table");
            std::fill_n(lengths.begin() + i, repeat, value);
            i += repeat;
        }
        // Without a code for symbol 256, compressedBlock() could never finish the block normally.
        if (lengths[256] == 0)
            fail("Deflate64 block has no end-of-block code");
        m_literals.build(lengths.data(), literalCount);
        m_distances.build(lengths.data() + literalCount, distanceCount);
    }

    void compressedBlock()
    {
        for (;;) {
            const unsigned symbol = m_literals.decode(m_reader);
            if (symbol < 256) {
                m_window.literal(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            const unsigned lengthCode = symbol - 257;
            if (lengthCode >= kLengthBase.size())
                fail("Deflate64 data holds an invalid length code");
            // The bits must be read in this order: length extra bits, distance code, distance
            // extra bits. The distance code needs no range check, as its table holds at most 32
            // symbols.
            const std::size_t length = kLengthBase[lengthCode] + m_reader.bits(kLengthExtra[lengthCode]);
            const unsigned distanceCode = m_distances.decode(m_reader);
            const std::size_t distance = kDistanceBase[distanceCode] + m_reader.bits(kDistanceExtra[distanceCode]);
            m_window.match(length, distance);
        }
    }

    BitReader m_reader;
    Window m_window;
    HuffmanTable m_literals;
    HuffmanTable m_distances;
};

} // namespace

// On failure the sink may already have received part of the output. Only DecodeFailure is caught;
// other exceptions, such as a failed allocation, pass through.
std::expected<void, std::string> decodeDeflate64(ChunkSource& in, ChunkSink& out)
{
    try {
        Deflate64Decoder decoder(in, out);
        decoder.run();
        return {};
    } catch (const DecodeFailure& failure) {
        return std::unexpected(failure.text);
    }
}

} // namespace zr::host::unzip
