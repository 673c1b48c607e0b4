/*
 * Chooses the decoder for an entry from its method number and passes the source and sink straight
 * through. The support test, the names and the dispatch are separate switches over the same
 * numbers, so a new method has to be added to each of them.
 */
#include "host/unzip/internal/entrydecoder.h"

#include "host/unzip/internal/bzip2decoder.h"
#include "host/unzip/internal/deflate64decoder.h"
#include "host/unzip/internal/deflatedecoder.h"
#include "host/unzip/internal/lzmadecoder.h"
#include "host/unzip/internal/storeddecoder.h"
#include "host/unzip/internal/xzdecoder.h"
#include "host/unzip/internal/zstddecoder.h"
#include <fmt/format.h>

namespace zr::host::unzip {

namespace {

enum Method : std::uint16_t {
    Stored = 0,
    Deflate = 8,
    Deflate64 = 9,
    Bzip2 = 12,
    Lzma = 14,
    Zstd = 93,
    Xz = 95,
};

} // namespace

bool isSupportedMethod(std::uint16_t method)
{
    switch (method) {
    case Stored:
    case Deflate:
    case Deflate64:
    case Bzip2:
    case Lzma:
    case Zstd:
    case Xz:
        return true;
    default:
        return false;
    }
}

// Also names some methods that isSupportedMethod() refuses, so that an error can say what the
// archive uses.
std::string methodName(std::uint16_t method)
{
    switch (method) {
    case Stored: return "stored";
    case Deflate: return "Deflate";
    case Deflate64: return "Deflate64";
    case Bzip2: return "bzip2";
    case Lzma: return "LZMA";
    case Zstd: return "Zstandard";
    case Xz: return "XZ";
    case 1: return "Shrink";
    case 6: return "Implode";
    case 97: return "WavPack";
    case 98: return "PPMd";
    default: return fmt::format("method {}", method);
    }
}

// Errors from the chosen decoder are returned unchanged. Only LZMA also gets the uncompressed size
// and the end-marker flag; an unlisted method fails before any data is read.
std::expected<void, std::string> decodeEntry(const EntryCoding& coding, ChunkSource& in, ChunkSink& out)
{
    constexpr std::uint16_t kLzmaEndMarkerFlag = 0x0002;
    switch (coding.method) {
    case Stored: return copyStored(in, out);
    case Deflate: return decodeDeflate(in, out);
    case Deflate64: return decodeDeflate64(in, out);
    case Bzip2: return decodeBzip2(in, out);
    case Lzma: return decodeLzma(in, out, coding.size, (coding.flags & kLzmaEndMarkerFlag) != 0);
    case Zstd: return decodeZstd(in, out);
    case Xz: return decodeXz(in, out);
    default: return std::unexpected("unsupported compression method " + methodName(coding.method));
    }
}

} // namespace zr::host::unzip
