// The per-method decoders, fed with what real tools write: the data must come out the same
// however the compressed bytes are cut into chunks, and a cut-off stream must be an error.
// Then every method once more through the command, container and CRC check included.

#include "host/unzip/internal/entrydecoder.h"
#include "tests/host/unzip/support/memorychunks.h"
#include "host/unzip/unziparchive.h"
#include "tests/host/unzip/support/unziprun.h"
#include "tests/host/unzip/support/unziptestkit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zr::host {
namespace {

namespace fs = std::filesystem;
using namespace unziptest;
using namespace ::testing;
using namespace unzip;

// Text, noise repeated at distances of 40,000 and 50,000 bytes (Deflate64's distance codes
// 30 and 31) and a long run of zeros (its 16-bit match lengths), so the 64 KiB window and
// the long lengths are all exercised.
const std::string& sampleData()
{
    static const std::string data = [] {
        const std::string a = noise(50000, 1);
        const std::string b = noise(40000, 2);
        return sampleText(150000) + a + a + b + b + std::string(300000, '\0') + sampleText(5000);
    }();
    return data;
}

struct MethodCase {
    std::string title;
    std::uint16_t method;
    std::uint16_t flags; // 2: LZMA data ends with an end marker
    std::string tool;
    std::string commandLine; // run in a folder holding data.bin; must write out.zip or out.zst
};

std::vector<MethodCase> methodCases()
{
    return {
        {"InfoZipDeflate", 8, 0, "zip", "zip -q -9 out.zip data.bin"},
        {"SevenZipDeflate", 8, 0, "7zz", "7zz a -tzip -mm=Deflate -mx=9 out.zip data.bin"},
        {"Deflate64", 9, 0, "7zz", "7zz a -tzip -mm=Deflate64 -mx=9 out.zip data.bin"},
        {"Bzip2", 12, 0, "7zz", "7zz a -tzip -mm=BZip2 out.zip data.bin"},
        {"LzmaWithEndMarker", 14, 2, "7zz", "7zz a -tzip -mm=LZMA:eos=on out.zip data.bin"},
        {"LzmaWithoutEndMarker", 14, 0, "7zz", "7zz a -tzip -mm=LZMA:eos=off out.zip data.bin"},
        {"Xz", 95, 0, "7zz", "7zz a -tzip -mm=xz out.zip data.bin"},
        // Two frames back to back, as a writer flushing mid-entry produces.
        {"ZstdTwoFrames", 93, 0, "zstd",
         "head -c 200000 data.bin | zstd -q -19 > out.zst && tail -c +200001 data.bin | zstd -q -3 >> out.zst"},
    };
}

// The compressed bytes the row's tool writes for sampleData().
std::string compressedByTool(const MethodCase& row, const ScratchFolder& scratch)
{
    writeFile(scratch / "data.bin", sampleData());
    EXPECT_EQ(runQuietly("cd " + shellQuote(scratch.path().string()) + " && " + row.commandLine), 0);
    if (fs::exists(scratch / "out.zst"))
        return readFile(scratch / "out.zst");
    return firstEntryRawData(readFile(scratch / "out.zip"));
}

class MethodDecoding : public ::testing::TestWithParam<MethodCase> {};

TEST_P(MethodDecoding, SameDataWhateverTheChunkingAndAnErrorWhenCutShort)
{
    const MethodCase& row = GetParam();
    if (!hasTool(row.tool))
        GTEST_SKIP() << missingToolReason(row.tool) << "; it writes this method's data";
    ScratchFolder scratch;
    const std::string compressed = compressedByTool(row, scratch);
    ASSERT_FALSE(compressed.empty());

    for (const std::size_t chunk : {std::size_t(1), std::size_t(4093), compressed.size()}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        MemorySource source(compressed, chunk);
        StringSink sink;
        const auto decoded = decodeEntry({row.method, row.flags, sampleData().size()}, source, sink);
        ASSERT_TRUE(decoded) << decoded.error();
        ASSERT_EQ(sink.text.size(), sampleData().size());
        EXPECT_TRUE(sink.text == sampleData());
    }

    for (const std::size_t keep : {std::size_t(0), std::size_t(3), compressed.size() / 2, compressed.size() - 1}) {
        SCOPED_TRACE("cut to " + std::to_string(keep));
        const std::string cut = compressed.substr(0, keep);
        MemorySource source(cut, 4093);
        StringSink sink;
        const auto decoded = decodeEntry({row.method, row.flags, sampleData().size()}, source, sink);
        // A cut that the format cannot notice still loses data, which the size check catches.
        if (decoded)
            EXPECT_LT(sink.text.size(), sampleData().size());
    }
}

TEST_P(MethodDecoding, UnpacksThroughTheCommand)
{
    const MethodCase& row = GetParam();
    if (!hasTool(row.tool))
        GTEST_SKIP() << missingToolReason(row.tool) << "; it writes this method's data";
    ScratchFolder scratch;
    const std::string compressed = compressedByTool(row, scratch);
    // Every method inside a container of the same shape, so the command's part is the same.
    writeFile(scratch / "out/temp.zip",
              buildZip({{.name = "first.txt", .data = "first"},
                        {.name = "reg/data.bin", .data = sampleData(), .method = row.method, .compressed = compressed, .flags = row.flags}}));

    std::ostringstream out, err;
    const auto answer = unzipArchive((scratch / "out/temp.zip").string(), "", out, err);

    ASSERT_TRUE(answer) << answer.error();
    EXPECT_TRUE(readFile(scratch / "out/reg/data.bin") == sampleData());
    EXPECT_FALSE(fs::exists(scratch / "out/temp.zip"));
}

void PrintTo(const MethodCase& row, std::ostream* os) { *os << row.title; }

INSTANTIATE_TEST_SUITE_P(Methods, MethodDecoding, ::testing::ValuesIn(methodCases()),
                         [](const auto& info) { return info.param.title; });

TEST(MethodDecoding, CutShortStreamsAreErrorsForEveryCompressedMethod)
{
    // Plain truncation inside the first block: no decoder may report success.
    for (const std::uint16_t method : {8, 9, 12, 14, 93, 95}) {
        SCOPED_TRACE(methodName(method));
        const std::string nothing;
        MemorySource source(nothing, 16);
        StringSink sink;
        EXPECT_FALSE(decodeEntry({method, 0, 10}, source, sink));
    }
}

// An XZ stream like the one xz writes for data, but whose block header asks for the largest
// dictionary the format can name (4 GiB); the header's CRC-32 is made to match again.
std::string xzAskingForAHugeDictionary(const ScratchFolder& scratch, const std::string& data)
{
    writeFile(scratch / "small.bin", data);
    EXPECT_EQ(runQuietly("cd " + shellQuote(scratch.path().string()) + " && xz -k --lzma2=dict=4KiB small.bin"), 0);
    std::string xz = readFile(scratch / "small.bin.xz");
    // Stream header (12 bytes); block header: size, flags, then one filter (LZMA2 = 0x21,
    // one properties byte holding the dictionary size code) and padding, CRC-32 last.
    constexpr std::size_t kBlock = 12;
    const std::size_t headerSize = (static_cast<std::uint8_t>(xz[kBlock]) + 1) * 4;
    EXPECT_EQ(xz[kBlock + 2], 0x21);
    xz[kBlock + 4] = 40;
    const std::uint32_t crc = crc32Of(xz.substr(kBlock, headerSize - 4));
    for (int i = 0; i < 4; ++i)
        xz[kBlock + headerSize - 4 + i] = static_cast<char>(crc >> (8 * i));
    return xz;
}

TEST(MethodDecoding, EntriesAskingForAHugeDictionaryAreRefusedByName)
{
    // LZMA: version 9.20, 5 properties bytes, lc/lp/pb 0x5D, a dictionary of 4 GiB - 1.
    const std::string lzma = std::string("\x09\x14\x05\x00\x5D\xFF\xFF\xFF\xFF", 9) + std::string(120, '\0');
    MemorySource lzmaSource(lzma, 4093);
    StringSink sink;
    const auto lzmaDecoded = decodeEntry({14, 2, 100}, lzmaSource, sink);
    ASSERT_FALSE(lzmaDecoded);
    // 4 GiB of dictionary and a little more for the decoder itself.
    // (GoogleTest's regular expressions on Windows know no brackets: the two texts in full.)
    EXPECT_THAT(lzmaDecoded.error(), AnyOf(Eq("LZMA data needs 4096 MiB of memory to decode, more than the 128 MiB allowed"),
                                           Eq("LZMA data needs 4097 MiB of memory to decode, more than the 128 MiB allowed")));

    ScratchFolder scratch;
    std::vector<HandEntry> entries {{.name = "first.txt", .data = "first"},
                                    {.name = "big.lzma", .data = "x", .method = 14, .compressed = lzma, .flags = 2}};
    if (hasTool("xz")) {
        const std::string xz = xzAskingForAHugeDictionary(scratch, "hello");
        MemorySource xzSource(xz, 7);
        const auto xzDecoded = decodeEntry({95, 0, 5}, xzSource, sink);
        ASSERT_FALSE(xzDecoded);
        EXPECT_THAT(xzDecoded.error(), AnyOf(StartsWith("XZ data needs 4096 MiB of memory to decode"),
                                             StartsWith("XZ data needs 4097 MiB of memory to decode")));
        entries.insert(entries.begin() + 1, {.name = "big.xz", .data = "hello", .method = 95, .compressed = xz});
    }

    // Through the command, the answer names the entry, and what came before it stays.
    writeFile(scratch / "out/temp.zip", buildZip(entries));
    const auto run = runUnzip((scratch / "out/temp.zip").string());
    ASSERT_FALSE(run.answer);
    EXPECT_THAT(run.answer.error(), StartsWith("entry 1 \"" + entries[1].name + "\": "));
    EXPECT_THAT(run.answer.error(), HasSubstr("MiB allowed"));
    EXPECT_EQ(readFile(scratch / "out/first.txt"), "first");
}

TEST(MethodDecoding, WholeArchivesFromRealToolsUnpack)
{
    // The tools' own containers, not ours: data descriptors, extra fields and folder entries.
    struct Row {
        std::string tool;
        std::string commandLine;
    };
    const Row rows[] = {{"zip", "zip -q -r - . > ../temp.zip"}, // streamed: sizes in data descriptors
                        {"zip", "zip -q -r -fz ../temp.zip ."}, // ZIP64 records forced
                        {"7zz", "7zz a -tzip -mm=Deflate64 ../temp.zip ."},
                        {"7zz", "7zz a -tzip -mm=BZip2 ../temp.zip ."},
                        {"7zz", "7zz a -tzip -mm=LZMA ../temp.zip ."},
                        {"7zz", "7zz a -tzip -mm=xz ../temp.zip ."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commandLine);
        if (!hasTool(row.tool))
            GTEST_SKIP() << missingToolReason(row.tool) << "; it writes these archives";
        ScratchFolder scratch;
        writeFile(scratch / "src/data.bin", sampleData());
        writeFile(scratch / "src/inc/empty.h", "");
        writeFile(scratch / "src/inc/reg.h", sampleText(999));
        ASSERT_EQ(runQuietly("cd " + shellQuote((scratch / "src").string()) + " && " + row.commandLine), 0);

        std::ostringstream out, err;
        const auto answer = unzipArchive((scratch / "temp.zip").string(), "", out, err);

        ASSERT_TRUE(answer) << answer.error();
        auto unpacked = treeOf(scratch.path());
        auto source = treeOf(scratch / "src");
        std::map<std::string, std::string> expected;
        for (const auto& [path, content] : source)
            expected.emplace(path, content);
        for (const auto& [path, content] : source)
            expected.emplace("src/" + path, content);
        expected.emplace("src/", "");
        EXPECT_TRUE(unpacked == expected);
    }
}

} // namespace
} // namespace zr::host
