// What zr540 does with input it cannot use: the exit code and the message, one row each,
// and no output file left behind by a command that failed.
#include "tests/cli/support/programs.h"

#include <nlohmann/json.hpp>
#include <zr/version.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

// One command line and everything it must give. A row with a memory limit above 0 is skipped where
// address-space limits do not work.
struct BadInput {
    std::string what;
    std::vector<std::string> args;
    int code;
    std::string err; // the whole of stderr
    long memoryLimitKb = 0;
};

// AddressSanitizer reserves more address space than any limit that still lets a program run;
// Windows has no limit on a process's address space that Wine keeps.
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr bool kAddressSpaceLimitsWork = false;
#else
constexpr bool kAddressSpaceLimitsWork = true;
#endif

// Enough for zr540 to start and do its work, far from enough for a file of a gigabyte.
constexpr long kSmallMemoryKb = 256 * 1024;

// Gives each test a fresh folder with one valid configuration and six files that are each unusable
// in their own way, so the tests can name them by relative path.
class BadInputsTest : public ::testing::Test {
protected:
    BadInputsTest()
    {
        // The valid file comes from the program itself, and the edited variants below are derived
        // from it, so each of them differs from a valid file only in the fields set here.
        EXPECT_EQ(runZr540({"new", "--preset", "1", "-o", "good.zr540"}, folder.path()).code, 0);
        auto file = nlohmann::ordered_json::parse(readFile(folder / "good.zr540"));
        // Two wrong values in one file: the row that uses it expects both to be reported, not just
        // the first.
        file["config"]["txLen"] = 300;
        file["config"]["crc"] = 7;
        writeFile(folder / "bounds.zr540", file.dump(2) + "\n");
        // Read afresh, so that the 300 and the 7 set above do not carry over and the null is the
        // only thing wrong.
        file = nlohmann::ordered_json::parse(readFile(folder / "good.zr540"));
        file["config"]["txLen"] = nullptr;
        writeFile(folder / "empty.zr540", file.dump(2) + "\n");
        writeFile(folder / "notjson.zr540", "channel = 2402\n");
        // A regular file that the rows use as if it were a folder, which makes the system answer
        // "Not a directory" for any path below it.
        writeFile(folder / "plainfile", "");
        writeFile(folder / "huge.zr540", "");
        // 1 << 30 bytes is 1 GiB, four times the 256 MiB that kSmallMemoryKb allows, so reading
        // the file whole could not succeed.
        fs::resize_file(folder / "huge.zr540", 1ull << 30); // sparse: takes no room on disk
        // The brackets take 200,000 bytes, about 195 KiB. That is below the size limit of 1024
        // KiB, so the file gets as far as the nesting limit, which is the one to be tested here.
        writeFile(folder / "deep.zr540", R"({"format": "zr540-config", "version": 1, "config": )" +
                                             std::string(100'000, '[') + std::string(100'000, ']') + "}");
    }

    ScratchFolder folder;
};

TEST_F(BadInputsTest, ExitCodeAndMessage)
{
    // A port nothing listens on, so the connection fails at once without a real service being
    // involved.
    const std::string down = "http://127.0.0.1:" + std::to_string(unusedPort()) + "/zr540/";
    // The exit codes fall into three groups: 1 for an input that cannot be read or used, 2 for a
    // command line that is wrong, 3 for an output that cannot be written or a service that does
    // not answer. A new row should fit one of them. The messages are compared whole, down to the
    // last newline.
    std::vector<BadInput> rows {
        {"missing file", {"header", "missing.zr540"}, 1,
         "missing.zr540: cannot open the file: No such file or directory\n"},
        {"a name that is not UTF-8", {"check", "missing\xFE.zr540"}, 1,
         "missing\uFFFD.zr540: cannot open the file: No such file or directory\n"},
        // Every input is read only up to its format's limit, so none can take the memory.
        {"a configuration of a gigabyte", {"check", "huge.zr540"}, 1,
         "huge.zr540: not a configuration file: larger than 1024 KiB\n", kSmallMemoryKb},
        {"a header of a gigabyte", {"import", "huge.zr540", "-o", "out.zr540"}, 1,
         "huge.zr540: larger than 1024 KiB: not a register header\n", kSmallMemoryKb},
        {"100,000 nested lists", {"check", "deep.zr540"}, 1,
         "deep.zr540: not a configuration file: nested deeper than 16 levels\n", kSmallMemoryKb},
        {"a folder given as file", {"check", "."}, 1, ".: is a folder, not a configuration file\n"},
        {"not JSON", {"check", "notjson.zr540"}, 1,
         "notjson.zr540: not a configuration file: not JSON: parse error at line 1, column 1: syntax error while "
         "parsing value - invalid literal; last read: 'c'\n"},
        {"values out of bounds", {"header", "bounds.zr540"}, 1,
         "bounds.zr540: crc (Crc): 7 is not a valid choice, expected one of 0 (disable), 1 (1bytes), 2 (2bytes), "
         "3 (3bytes)\n"
         "bounds.zr540: txLen (TxLength): 300 is out of range, expected 0 to 128\n"},
        {"a field the service refuses", {"check", "good.zr540", "empty.zr540"}, 1,
         "empty.zr540: txLen: has no value (the field was left empty); enter a number\n"},
        {"folder that cannot be written", {"header", "good.zr540", "-o", "plainfile/easy_reg.h"}, 3,
         "plainfile/easy_reg.h: cannot write: Not a directory\n"},
        {"project into a folder that cannot be made", {"project", "good.zr540", "-o", "plainfile/project"}, 3,
         "plainfile/project: cannot make the folder: Not a directory\n"},
        {"service down", {"header", "good.zr540", "-o", "out.h", "--service", down}, 3,
         down + "queryHeaderFile: no answer from the service (Connection error)\n"},
        {"service address that is no URL", {"project", "good.zr540", "--zip", "out.zip", "--service", "ftp://x"}, 2,
         "--service: ftp://x is not a service address like http://127.0.0.1:8081/zr540/ or https://team-server/zr540/\n"},
        {"unknown option", {"header", "good.zr540", "--colour"}, 2,
         "The following argument was not expected: --colour\nRun with --help for more information.\n"},
        {"unknown preset", {"new", "--preset", "7", "-o", "out.zr540"}, 2,
         "--preset: no preset 7; choose 1 to 6 or one of K3M-TX-normal, K3M-RX-normal, K3M-TX-enhance, "
         "K3M-RX-enhance, VX1-TX-normal, VX2-TX-normal\n"},
        {"missing argument", {"header"}, 2, "FILE is required\nRun with --help for more information.\n"},
        {"project without an output", {"project", "good.zr540"}, 2,
         "project: give -o DIR or --zip OUT\nRun with --help for more information.\n"},
        {"project folder on standard output", {"project", "good.zr540", "-o", "-"}, 2,
         "project: -o names a folder, not standard output; give --zip - for the archive on standard output\n"
         "Run with --help for more information.\n"},
        {"no subcommand", {}, 2, "A subcommand is required\nRun with --help for more information.\n"},
        {"unknown project format", {"project", "good.zr540", "--zip", "out.zip", "--format", "gcc"}, 2,
         "--format: gcc not in {keil,cmake}\nRun with --help for more information.\n"},
    };
#ifndef _WIN32
    // Endless inputs: without a bound while reading they would take all the memory.
    rows.push_back({"/dev/zero as configuration", {"check", "/dev/zero"}, 1,
                    "/dev/zero: not a configuration file: larger than 1024 KiB\n", kSmallMemoryKb});
    // The import goes through the header's size check, which words its message differently from
    // that of a configuration.
    rows.push_back({"/dev/zero as header to import", {"import", "/dev/zero", "-o", "out.zr540"}, 1,
                    "/dev/zero: larger than 1024 KiB: not a register header\n", kSmallMemoryKb});
    // The configuration is the valid one here, so the failure can come only from the header.
    rows.push_back({"/dev/zero as header to check", {"check", "good.zr540", "--header", "/dev/zero"}, 1,
                    "/dev/zero: larger than 1024 KiB: not a register header\n", kSmallMemoryKb});
#endif
    // All rows run one after another in the same folder, so a row must not depend on a file that
    // another one would have made.
    for (const BadInput& row : rows) {
        SCOPED_TRACE(row.what);
        // Skipped as a whole rather than run without the limit, since the limit is what shows that
        // the input is not read into memory in full.
        if (row.memoryLimitKb > 0 && !kAddressSpaceLimitsWork)
            continue;
        // The folder is passed along so that relative names resolve there; the messages then show
        // the names just as the row gives them.
        const ProgramRun run = runZr540(row.args, folder.path(), row.memoryLimitKb);
        EXPECT_EQ(run.code, row.code);
        EXPECT_EQ(run.err, row.err);
        // A failed command prints nothing on standard output, so a caller that pipes it gets no
        // partial result.
        EXPECT_EQ(run.out, "");
        // Nothing half-written: no output and no temporary file next to it.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // The input files end in .zr540 or are plainfile, so an out.h, an out.zip or a
            // temporary file with another ending shows up here.
            EXPECT_TRUE(name.ends_with(".zr540") || name == "plainfile") << name << " left behind";
        }
    }
}

// A write that fails at the rename keeps the file that was there and leaves no temporary.
TEST_F(BadInputsTest, AFailedWriteLeavesTheTargetAsItWas)
{
    // A folder with the target's name lets the new content be written next to it but makes the
    // rename onto it fail. Any earlier failure would not reach the clean-up this test is about.
    fs::create_directory(folder / "easy_reg.h");
    const ProgramRun run = runZr540({"header", "good.zr540", "-o", "easy_reg.h"}, folder.path());
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "easy_reg.h: cannot write: Is a directory\n");
    // The target must still be the folder, neither replaced nor removed.
    EXPECT_TRUE(fs::is_directory(folder / "easy_reg.h"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives the entries in no fixed order, so they are sorted before the
    // comparison.
    std::ranges::sort(names);
    // The seven files of the constructor plus the folder made above. A file added to the
    // constructor has to be added here as well, in sorted order.
    EXPECT_EQ(names, (std::vector<std::string> {"bounds.zr540", "deep.zr540", "easy_reg.h", "empty.zr540", "good.zr540",
                                                "huge.zr540", "notjson.zr540", "plainfile"}));
}

TEST_F(BadInputsTest, HelpAndVersionExitWithZero)
{
    // Help for a subcommand must work without its required arguments: `header` alone is an error
    // with code 2, `header --help` is not.
    for (const auto& args : std::vector<std::vector<std::string>> {
             {"--help"}, {"new", "--help"}, {"header", "--help"}, {"project", "--help"}, {"check", "--help"},
             {"diff", "--help"}}) {
        const ProgramRun run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 0) << args[0];
        // Help that was asked for goes to standard output; only usage errors go to standard error.
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const ProgramRun version = runZr540({"--version"}, folder.path());
    EXPECT_EQ(version.code, 0);
    // Compared with the constant from the version header, so a new version needs no change here.
    EXPECT_EQ(version.out, std::string("zr540 ") + zr::kVersion + "\n");
}

} // namespace
} // namespace zr::cli::test
