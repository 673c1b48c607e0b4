// Where an entry lands: each name goes through the name check, the output tree and the
// output file as the unzip command takes it, into a folder inside a scratch folder, so that
// anything written beside the folder shows. Windows splits, trims and reads names in ways of
// its own, so some rows land elsewhere there or are refused.

#include "entrynamecheck.h"
#include "outputfile.h"
#include "outputtree.h"
#include "unziptestkit.h"
#include "utf8path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

namespace zr::host::unzip {
namespace {

namespace fs = std::filesystem;
using namespace unziptest;
using namespace ::testing;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

const std::string kData = "data";

// The command's steps for one entry whose name passed the check.
std::expected<void, std::string> writeEntry(const fs::path& folder, const std::string& name)
{
    const bool isDirectory = name.back() == '/' || name.back() == '\\';
    OutputTree tree(folder);
    if (auto prepared = tree.prepare(name, isDirectory); !prepared)
        return prepared;
    if (isDirectory)
        return {};
    auto file = OutputFile::create(folder / pathFromUtf8(name));
    if (!file)
        return std::unexpected(file.error());
    if (auto written = file->write({reinterpret_cast<const std::uint8_t*>(kData.data()), kData.size()}); !written)
        return written;
    return file->close();
}

struct LandingCase {
    std::string name;
    std::string landsAt;                  // the file or folder written under the folder; "" when refused
    std::optional<std::string> onWindows; // where it lands on Windows, when that differs
};

void PrintTo(const LandingCase& row, std::ostream* os) { *os << row.name; }

const LandingCase kLandingCases[] = {
    {"user/app.c", "user/app.c"},
    {"a/../b.txt", "b.txt"},
    {"./x/./y.txt", "x/y.txt"},
    {"dir/", "dir/"},
    {"a\\b.txt", "a\\b.txt", "a/b.txt"}, // one name on POSIX, a folder and a file on Windows
    {"d\\", "d\\", "d/"},
    {"../evil.txt", ""},
    {"a\\..\\..\\b", ""},
    {"a/..\\..\\b", ""},
    {"x\\y/../../esc.txt", ""},
    {"C:x", ""},
    {"C:\\x", ""},
    {"\\\\?\\C:\\x", ""},
    {"\\\\server\\share\\x", ""},
    {"a:stream", ""}, // also a drive-relative path on Windows
    // Devices, found by Windows in any folder and whatever the extension.
    {"CON", "CON", ""},
    {"aux.txt", "aux.txt", ""},
    {"sub/Nul.h", "sub/Nul.h", ""},
    {"com1/x.c", "com1/x.c", ""},
    // Streams of another file.
    {"ab:stream", "ab:stream", ""},
    {"sub/f.c::$DATA", "sub/f.c::$DATA", ""},
    // Trailing dots and spaces, which Windows drops.
    {"a.", "a.", ""},
    {"a ", "a ", ""},
    {"dir./x.txt", "dir./x.txt", ""},
    {"dir /x.txt", "dir /x.txt", ""},
    {".../x.txt", ".../x.txt", ""},
    {".. /x.txt", ".. /x.txt", ""},
    {"a/.../../../x.txt", "x.txt", ""},
    // Characters Windows keeps out of names.
    {"what?.txt", "what?.txt", ""},
    {"a<b>.txt", "a<b>.txt", ""},
};

class EntryLanding : public TestWithParam<LandingCase> {};

TEST_P(EntryLanding, LandsInsideTheFolderOrIsRefused)
{
    const LandingCase& row = GetParam();
    const std::string landsAt = kWindows && row.onWindows ? *row.onWindows : row.landsAt;

    ASSERT_EQ(isSafeEntryName(row.name), !landsAt.empty());
    if (landsAt.empty())
        return; // the command skips the entry before it writes anything
    ScratchFolder scratch;
    const fs::path folder = scratch / "out";
    fs::create_directories(folder);

    const auto written = writeEntry(folder, row.name);

    ASSERT_TRUE(written) << written.error();
    const fs::path landed = folder / pathFromUtf8(landsAt);
    if (landsAt.back() == '/' || landsAt.back() == '\\')
        EXPECT_TRUE(fs::is_directory(landed));
    else
        EXPECT_EQ(readFile(landed), kData);
    for (const auto& [path, content] : treeOf(scratch.path()))
        EXPECT_THAT(path, StartsWith("out/"));
}

INSTANTIATE_TEST_SUITE_P(Names, EntryLanding, ValuesIn(kLandingCases), [](const auto& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
} // namespace zr::host::unzip
