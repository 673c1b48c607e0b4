// Whole-or-nothing replacement through a folder's handle: the target holds the old bytes or
// the new ones, the temporary never stays beside it, and a watcher hears of the temporary
// from before it exists until it is gone.
#include "files/wholefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace zr::files;

namespace {

// Checks file replacement on a real folder under the system's temporary path. Each case builds its
// starting state in a ScratchFolder, opens that folder, and passes the handle with a bare file
// name to replaceWhole. The outcome is then read back from disk through contentsOf and namesIn,
// while Recorded keeps the order of the watcher's calls. The scratch folder is declared first in
// each test, so it is destroyed last, after the handle. Its clean-up takes an error code, so a
// failed removal does not throw from the destructor.
class ScratchFolder final {
public:
    ScratchFolder()
        : m_path(fs::temp_directory_path() / ("zr-files-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Binary mode keeps line ends untranslated. An empty file gives an empty string, while one that
// cannot be opened gives "<missing>", so the two stay distinct.
std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : "<missing>";
}

// Sorted because directory iteration has no fixed order. Names starting with a dot are listed too,
// which matters because the temporary's name starts with one.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Writes the calls down in order and keeps the latest temporary name, so it can be checked after
// the file is gone.
struct Recorded final : TemporaryWatch {
    std::vector<std::string> events;
    fs::path temporary;
    void making(const fs::path& name) override
    {
        temporary = name;
        events.push_back("making");
    }
    void made(bool made) override { events.push_back(made ? "made" : "not made"); }
    void gone() override { events.push_back("gone"); }
};

} // namespace

TEST(WholeFile, TheTargetHoldsTheNewBytesOrStaysAsItWasAndNoTemporaryStays)
{
    enum class Before { Nothing, AFile, AFolder };
    struct Row {
        const char* what;
        Before before;
        bool replaced;
    };
    for (const Row& row : {Row {"a new file", Before::Nothing, true}, Row {"an old file", Before::AFile, true},
                           Row {"a folder in the way", Before::AFolder, false}}) {
        SCOPED_TRACE(row.what);
        ScratchFolder scratch;
        const fs::path target = scratch.path() / "radio.zr540";
        // The unnamed stream closes at the end of this statement, so the old bytes are written
        // before the replacement starts.
        if (row.before == Before::AFile)
            std::ofstream(target, std::ios::binary) << "old";
        if (row.before == Before::AFolder)
            fs::create_directory(target);
        auto folder = openFolder(scratch.path());
        ASSERT_TRUE(folder) << folder.error().message();

        Recorded watch;
        const auto written = replaceWhole(*folder, target.filename(), "new bytes", &watch);
        EXPECT_EQ(written.has_value(), row.replaced);
        if (row.replaced)
            EXPECT_EQ(contentsOf(target), "new bytes");
        else
            EXPECT_TRUE(fs::is_directory(target));
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string> {"radio.zr540"});
        // The same three events are expected for the folder in the way: the temporary is made
        // there too, the replacement then fails, and the temporary is still removed.
        EXPECT_EQ(watch.events, (std::vector<std::string> {"making", "made", "gone"}));
        // Named so that a clean-up after a crash knows it as a temporary of this target.
        const std::string temporary = watch.temporary.string();
        EXPECT_TRUE(temporary.starts_with(".radio.zr540.")) << temporary;
        EXPECT_TRUE(temporary.ends_with(kTemporarySuffix)) << temporary;
    }
}

#ifndef _WIN32
// A replaced file kept only for its owner stays so: the new file takes the old one's permissions.
TEST(WholeFile, TheReplacedFilesPermissionsCarryOver)
{
    ScratchFolder scratch;
    const fs::path target = scratch.path() / "secret.zr540";
    std::ofstream(target) << "old";
    // Read and write for the owner alone, 0600 in octal. A new file commonly gets wider
    // permissions, such as 0644, so a match shows they were carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    auto folder = openFolder(scratch.path());
    ASSERT_TRUE(folder);
    ASSERT_TRUE(replaceWhole(*folder, target.filename(), "new"));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST(WholeFile, AFolderThatIsNoneIsRefused)
{
    ScratchFolder scratch;
    std::ofstream(scratch.path() / "plain") << "x";
    for (const fs::path& path : {scratch.path() / "missing", scratch.path() / "plain"}) {
        const auto folder = openFolder(path);
        // Must be fatal, because the next line reads the error, which exists only when opening
        // failed.
        ASSERT_FALSE(folder) << path;
        EXPECT_TRUE(folder.error() == std::errc::no_such_file_or_directory || folder.error() == std::errc::not_a_directory)
            << path << ": " << folder.error().message();
    }
}
