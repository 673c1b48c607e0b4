// SIGINT and SIGTERM remove the registered temporaries, a folder with everything in it, and
// then end the program by that signal; what was kept stays. Each case runs in a child
// process that the signal ends.
#include "cli/interruptcleanup.h"
#include "tests/cli/support/programs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

// A project-like tree, with more entries in one folder than one read of it returns.
void makeTree(const fs::path& root)
{
    fs::create_directories(root / "new/User/deeper");
    fs::create_directories(root / "old");
    writeFile(root / "new/User/main.c", "int main;\n");
    writeFile(root / "new/User/deeper/x.h", "");
    for (int i = 0; i < 200; ++i)
        writeFile(root / "new" / ("file-with-a-rather-long-name-" + std::to_string(i) + ".c"), "x");
}

TEST(InterruptCleanupTest, TheSignalRemovesTheTemporariesAndEndsTheProgram)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder folder;
        const fs::path file = folder / ".easy_reg.h.Ab12Cd";
        const fs::path tree = folder / ".zr540-project.Ef34Gh";
        const fs::path kept = folder / "easy_reg.h";
        EXPECT_EXIT(
            {
                removeTemporariesOnInterrupt();
                writeFile(file, "half a header");
                makeTree(tree);
                writeFile(kept, "a whole header");
                Temporary fileTemporary(file.string(), Temporary::Kind::File);
                Temporary treeTemporary(tree.string(), Temporary::Kind::Folder);
                Temporary keptTemporary(kept.string(), Temporary::Kind::File);
                keptTemporary.keep();
                std::raise(signal);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(tree));
        EXPECT_EQ(readFile(kept), "a whole header");
    }
}

// While the files of a project are moved, a signal waits; it arrives after the move.
TEST(InterruptCleanupTest, AHeldSignalArrivesWhenTheHoldEnds)
{
    ScratchFolder folder;
    const fs::path moved = folder / "moved";
    EXPECT_EXIT(
        {
            removeTemporariesOnInterrupt();
            {
                const InterruptsHeld held;
                std::raise(SIGTERM);
                writeFile(moved, "all of it");
            }
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(readFile(moved), "all of it");
}

} // namespace
} // namespace zr::cli::test
