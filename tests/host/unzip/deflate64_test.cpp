// Our own Deflate64 decoder on its own, from a stream 7-Zip wrote once, so that it needs no
// tool at test time and runs wherever the decoder builds (the Windows build too). The stream
// was made with `7zz a -tzip -mm=Deflate64 -mx=9` from deflate64Sample() below, and its
// compressed bytes taken out of the archive.

#include "host/unzip/internal/deflate64decoder.h"
#include "tests/host/unzip/support/memorychunks.h"
#include "tests/host/unzip/support/unziptestkit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zr::host::unzip {
namespace {

namespace fs = std::filesystem;
using namespace unziptest;

// Noise repeated 40,000 and 50,000 bytes later (distance codes 30 and 31, beyond the 32 KiB
// of Deflate) and a run of zeros longer than 258 bytes (the 16-bit length code).
std::string deflate64Sample()
{
    const std::string a = noise(2000, 1);
    const std::string b = noise(2000, 2);
    return a + sampleText(38000) + a + b + sampleText(48000) + b + std::string(100000, '\0');
}

std::string sevenZipStream()
{
    const char* data = std::getenv("ZR_TEST_DATA");
    return data ? readFile(fs::path(data) / "deflate64-sample.bin") : std::string();
}

TEST(Deflate64, SameDataWhateverTheChunkingAndAnErrorWhenCutShort)
{
    const std::string expected = deflate64Sample();
    const std::string compressed = sevenZipStream();
    ASSERT_FALSE(compressed.empty()) << "tests/data/deflate64-sample.bin not found through ZR_TEST_DATA";

    for (const std::size_t chunk : {std::size_t(1), std::size_t(4093), compressed.size()}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        MemorySource source(compressed, chunk);
        StringSink sink;
        const auto decoded = decodeDeflate64(source, sink);
        ASSERT_TRUE(decoded) << decoded.error();
        ASSERT_EQ(sink.text.size(), expected.size());
        EXPECT_TRUE(sink.text == expected);
    }

    for (const std::size_t keep : {std::size_t(0), std::size_t(3), compressed.size() / 2, compressed.size() - 1}) {
        SCOPED_TRACE("cut to " + std::to_string(keep));
        const std::string cut = compressed.substr(0, keep);
        MemorySource source(cut, 4093);
        StringSink sink;
        EXPECT_FALSE(decodeDeflate64(source, sink));
    }
}

} // namespace
} // namespace zr::host::unzip
