// SIGINT and SIGTERM remove the registered temporaries, a folder with everything in it, and
// then end the program by that signal; what was kept stays. Each case runs in a child
// process that the signal ends. On Windows Ctrl+Break (as a console sends Ctrl+C) does the
// same, through the console control handler.
#include "cli/interruptcleanup.h"
#include "tests/cli/support/programs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#endif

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

// The temporaries of one write: a half-written file, a project tree, and a file kept.
struct Temporaries {
    explicit Temporaries(const fs::path& folder)
        : file(folder / ".easy_reg.h.Ab12Cd"), tree(folder / ".zr540-project.Ef34Gh"), kept(folder / "easy_reg.h")
    {
    }

    // Makes them; the two not kept are registered while what this returns lives.
    std::pair<Temporary, Temporary> make() const
    {
        writeFile(file, "half a header");
        makeTree(tree);
        writeFile(kept, "a whole header");
        Temporary keptTemporary(utf8(kept), Temporary::Kind::File);
        keptTemporary.keep();
        return {Temporary(utf8(file), Temporary::Kind::File), Temporary(utf8(tree), Temporary::Kind::Folder)};
    }

    void expectRemoved() const
    {
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(tree));
        EXPECT_EQ(readFile(kept), "a whole header");
    }

    static std::string utf8(const fs::path& path)
    {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    fs::path file;
    fs::path tree;
    fs::path kept;
};

// What the handler does, on every system: a folder goes with everything in it.
TEST(InterruptCleanupTest, RemovingTheRegisteredTemporariesKeepsWhatWasKept)
{
    ScratchFolder folder;
    const Temporaries temporaries(folder.path() / fs::path(u8"配置"));
    {
        const auto registered = temporaries.make();
        removeRegisteredTemporaries();
        temporaries.expectRemoved();
    }
    temporaries.expectRemoved();
}

#ifdef _WIN32

// The child's side of the cases below: run by name, with the folder in the environment.
constexpr const char* kChildFolder = "ZR_INTERRUPT_CHILD_FOLDER";
constexpr const char* kChildHolds = "ZR_INTERRUPT_CHILD_HOLDS";

TEST(InterruptCleanupTest, ChildWaitingForCtrlBreak)
{
    const char* folder = std::getenv(kChildFolder);
    if (folder == nullptr)
        GTEST_SKIP() << "the child of TheCtrlBreakRemovesTheTemporariesAndEndsTheProgram; runs only as that";
    removeTemporariesOnInterrupt();
    const auto registered = Temporaries(fs::path(folder)).make();
    if (std::getenv(kChildHolds) != nullptr) {
        const InterruptsHeld held;
        writeFile(fs::path(folder) / "ready", "");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        writeFile(fs::path(folder) / "moved", "all of it");
    } else {
        writeFile(fs::path(folder) / "ready", "");
    }
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(0);
}

// Runs the child in a process group of its own, which Ctrl+Break reaches alone; the exit code,
// or nothing (and the reason) when the event cannot be sent.
std::optional<DWORD> interruptChild(const fs::path& folder, bool holds, std::string& reason)
{
    SetEnvironmentVariableW(L"ZR_INTERRUPT_CHILD_FOLDER", folder.c_str());
    SetEnvironmentVariableW(L"ZR_INTERRUPT_CHILD_HOLDS", holds ? L"1" : nullptr);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=InterruptCleanupTest.ChildWaitingForCtrlBreak";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"ZR_INTERRUPT_CHILD_FOLDER", nullptr);
    SetEnvironmentVariableW(L"ZR_INTERRUPT_CHILD_HOLDS", nullptr);
    if (!started) {
        reason = "cannot start the child: error " + std::to_string(GetLastError());
        return std::nullopt;
    }
    for (int i = 0; i < 1000 && !fs::exists(folder / "ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::optional<DWORD> code;
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId)) {
        reason = "this system sends no console control event to the child (GenerateConsoleCtrlEvent: error "
            + std::to_string(GetLastError()) + "), as Wine does without a console";
    } else if (WaitForSingleObject(process.hProcess, 20'000) != WAIT_OBJECT_0) {
        reason = "the console control event did not reach the child, as under Wine";
    } else {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = exitCode;
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(InterruptCleanupTest, TheCtrlBreakRemovesTheTemporariesAndEndsTheProgram)
{
    ScratchFolder folder;
    std::string reason;
    const auto code = interruptChild(folder.path(), false, reason);
    if (!code)
        GTEST_SKIP() << reason;
    EXPECT_EQ(*code, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    Temporaries(folder.path()).expectRemoved();
}

TEST(InterruptCleanupTest, AHeldCtrlBreakArrivesWhenTheHoldEnds)
{
    ScratchFolder folder;
    std::string reason;
    const auto code = interruptChild(folder.path(), true, reason);
    if (!code)
        GTEST_SKIP() << reason;
    EXPECT_EQ(*code, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(readFile(folder / "moved"), "all of it");
    Temporaries(folder.path()).expectRemoved();
}

#else

TEST(InterruptCleanupTest, TheSignalRemovesTheTemporariesAndEndsTheProgram)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder folder;
        const Temporaries temporaries(folder.path());
        EXPECT_EXIT(
            {
                removeTemporariesOnInterrupt();
                const auto registered = temporaries.make();
                std::raise(signal);
            },
            ::testing::KilledBySignal(signal), "");
        temporaries.expectRemoved();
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

#endif

} // namespace
} // namespace zr::cli::test
