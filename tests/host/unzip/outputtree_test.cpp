// Where an entry lands: each name goes through the name check, the output tree and the
// output file as the unzip command takes it, into a folder inside a scratch folder, so that
// anything written beside the folder shows. Windows splits, trims and reads names in ways of
// its own, so some rows land elsewhere there or are refused.

#include "host/unzip/internal/entrynamecheck.h"
#include "host/unzip/internal/outputfile.h"
#include "host/unzip/internal/outputtree.h"
#include "tests/host/unzip/support/unziptestkit.h"
#include "host/unzip/internal/utf8path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#ifdef __linux__
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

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
    if (isDirectory)
        return tree.prepare(name, true);
    auto file = tree.createFile(name);
    if (!file)
        return std::unexpected(file.error());
    if (auto written = file->write({reinterpret_cast<const std::uint8_t*>(kData.data()), kData.size()}); !written)
        return written;
    return file->commit();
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

// A link in the folder, made by the user, is never written through: preparing a path
// across it fails, and so does creating a file where one stands.
bool makeLink(const fs::path& target, const fs::path& link, bool isFolder)
{
#ifdef _WIN32
    const DWORD flags = (isFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    // Wine answers success and makes nothing, so look whether a link is there.
    CreateSymbolicLinkW(link.c_str(), target.c_str(), flags);
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    std::error_code error;
    isFolder ? fs::create_directory_symlink(target, link, error) : fs::create_symlink(target, link, error);
    return !error;
#endif
}

TEST(OutputTree, NeverWritesThroughALinkInTheFolder)
{
    ScratchFolder scratch;
    const fs::path outside = scratch / "outside";
    writeFile(outside / "f.txt", "untouched");
    const fs::path folder = scratch / "out";
    fs::create_directories(folder);
    if (!makeLink(outside, folder / "linkdir", true) || !makeLink(outside / "f.txt", folder / "f.txt", false))
        GTEST_SKIP() << "this system makes no symbolic links for an unprivileged user";

    for (const std::string name : {"linkdir/x.txt", "linkdir/", "linkdir/../y.txt", "f.txt"}) {
        SCOPED_TRACE(name);
        const auto written = writeEntry(folder, name);
        ASSERT_FALSE(written);
        EXPECT_THAT(written.error(), HasSubstr("symbolic link; refusing to write through it"));
    }
    EXPECT_EQ(treeOf(outside), (std::map<std::string, std::string>{{"f.txt", "untouched"}}));
}

// The archive is deleted only while its name stands for the file that was unpacked: a
// file put in its place since is another's and stays.
TEST(OutputTree, RemovesTheArchiveOnlyWhileItsNameStandsForIt)
{
    ScratchFolder scratch;
    writeFile(scratch / "temp.zip", "the archive");
    OutputTree tree(scratch.path());
    ASSERT_TRUE(tree.holdArchive("temp.zip"));
    writeFile(scratch / "other.zip", "another file");
    fs::rename(scratch / "other.zip", scratch / "temp.zip");

    const auto removed = tree.removeArchive();

    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error(), "its name no longer stands for the archive that was unpacked");
    EXPECT_EQ(readFile(scratch / "temp.zip"), "another file");

    OutputTree again(scratch.path());
    ASSERT_TRUE(again.holdArchive("temp.zip"));
    EXPECT_TRUE(again.removeArchive());
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// A file whose entry fails before it is committed leaves nothing, no temporary name either,
// and the file it was to replace stays as it was.
TEST(OutputTree, AFileNeverCommittedLeavesTheOldOneAndNoTemporary)
{
    ScratchFolder scratch;
    writeFile(scratch / "keep.txt", "old");
    {
        OutputTree tree(scratch.path());
        auto file = tree.createFile("keep.txt");
        ASSERT_TRUE(file) << file.error();
        ASSERT_TRUE(file->write({reinterpret_cast<const std::uint8_t*>(kData.data()), kData.size()}));
    }
    EXPECT_EQ(treeOf(scratch.path()), (std::map<std::string, std::string>{{"keep.txt", "old"}}));
}

#ifdef __linux__
// Another process swaps a folder of the output tree for a link to outside while entries are
// written: the folders were looked at and then used by path, so files landed outside.
TEST(OutputTree, AFolderSwappedForALinkMidExtractionLeadsNowhereOutside)
{
    ScratchFolder scratch;
    const fs::path outside = scratch / "outside";
    fs::create_directories(outside);
    const fs::path folder = scratch / "out";
    const fs::path swapped = folder / "sub";
    fs::create_directories(swapped);

    // The folder and a link to outside trade places in one step, so the folder's name always
    // stands for one of them.
    const fs::path link = folder / "sub.link";
    fs::create_directory_symlink(outside, link);
    std::atomic_bool stop {false};
    std::thread swapper([&] {
        while (!stop) {
            ::syscall(SYS_renameat2, AT_FDCWD, swapped.c_str(), AT_FDCWD, link.c_str(), 2u /* RENAME_EXCHANGE */);
            std::this_thread::yield();
        }
    });
    int written = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        for (const std::string name : {"sub/x.txt", "sub/deeper/", "sub/deeper/y.txt"})
            written += writeEntry(folder, name).has_value();
    }
    stop = true;
    swapper.join();

    EXPECT_TRUE(treeOf(outside).empty());
    EXPECT_GT(written, 0); // the swaps left room for work inside
}
#endif

#ifdef _WIN32
// Wine cannot make links, but shows the Unix links it finds as Windows ones: on the Unix root
// (Z:), /bin is a link to /usr/bin on a system with a merged /usr.
TEST(OutputTree, NeverWritesThroughAUnixLinkUnderWine)
{
    std::error_code error;
    if (!fs::exists("Z:\\usr\\bin", error) || !fs::equivalent("Z:\\bin", "Z:\\usr\\bin", error))
        GTEST_SKIP() << "not under Wine on a system whose /bin is a link to /usr/bin";

    OutputTree tree("Z:\\");
    const auto prepared = tree.prepare("bin/", true); // it exists, so nothing is written anyway

    ASSERT_FALSE(prepared);
    EXPECT_THAT(prepared.error(), HasSubstr("symbolic link; refusing to write through it"));
}
#endif

} // namespace
} // namespace zr::host::unzip
