// Where zr540 writes: a file named through a link is written at the link's file and the
// link kept; a pipe, a device and a socket are written directly and stay what they are;
// "-" (and a link to standard output) is standard output; a project folder over an existing
// project is all new or all as it was, with the user's own files untouched. No temporary is
// left in any case. On Windows a named pipe and the null device stand for the pipe and the
// device.
#include "tests/cli/support/programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

#ifndef _WIN32
// Everything a file descriptor gives until its end.
std::string readAll(int fd)
{
    std::string bytes;
    char chunk[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(count));
    return bytes;
}
#endif

class OutputsTest : public ::testing::Test {
protected:
    OutputsTest()
    {
        EXPECT_EQ(runZr540({"new", "--preset", "1", "-o", "tx.zr540"}, folder.path()).code, 0);
        EXPECT_EQ(runZr540({"new", "--preset", "4", "-o", "rx.zr540"}, folder.path()).code, 0);
        const ProgramRun run = runZr540({"header", "tx.zr540"}, folder.path());
        EXPECT_EQ(run.code, 0) << run.err;
        header = run.out;
    }

    // Writes the header of tx.zr540 to `output`, run in `cwd`; expects it to succeed quietly.
    void writeHeader(const std::string& output, const fs::path& cwd)
    {
        const ProgramRun run = runZr540({"header", (folder / "tx.zr540").string(), "-o", output}, cwd);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
    }

    ScratchFolder folder;
    std::string header;
};

struct LinkCase {
    std::string what;
    std::vector<std::pair<std::string, std::string>> links; // link, target as the link holds it
    std::string output;
    std::string file; // where the header lands
};

TEST_F(OutputsTest, ALinkIsWrittenThroughToItsFileAndKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "the C++ library for MinGW makes and reads no symbolic links, and Wine 8 makes none";
#endif
    const std::vector<LinkCase> rows {
        {"a link to a file in another folder", {{"easy_reg.h", "elsewhere/easy_reg.h"}}, "easy_reg.h",
         "elsewhere/easy_reg.h"},
        {"a link to a link", {{"easy_reg.h", "elsewhere/second.h"}, {"elsewhere/second.h", "easy_reg.h"}},
         "easy_reg.h", "elsewhere/easy_reg.h"},
        {"a link to a file not there yet", {{"new.h", "elsewhere/new.h"}}, "new.h", "elsewhere/new.h"},
    };
    for (const LinkCase& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchFolder work;
        fs::create_directory(work / "elsewhere");
        writeFile(work / "elsewhere/easy_reg.h", "old\n");
        for (const auto& [link, target] : row.links)
            fs::create_symlink(target, work / link);
        const auto namesBefore = namesIn(work.path());
        const auto elsewhereBefore = namesIn(work / "elsewhere");

        writeHeader(row.output, work.path());
        EXPECT_EQ(readFile(work / row.file), header);
        for (const auto& [link, target] : row.links) {
            EXPECT_TRUE(fs::is_symlink(work / link)) << link;
            EXPECT_EQ(fs::read_symlink(work / link), target);
        }
        EXPECT_EQ(namesIn(work.path()), namesBefore);
        auto elsewhere = elsewhereBefore;
        elsewhere.push_back(fs::path(row.file).filename().string());
        std::ranges::sort(elsewhere);
        elsewhere.erase(std::unique(elsewhere.begin(), elsewhere.end()), elsewhere.end());
        EXPECT_EQ(namesIn(work / "elsewhere"), elsewhere);
    }
}

#ifdef _WIN32
// The pipe's server end waits before zr540 runs, so that it connects and writes without
// waiting; the header fits into the pipe's buffer.
TEST_F(OutputsTest, APipeIsWrittenDirectly)
{
    const std::string name = "\\\\.\\pipe\\zr540-outputs-" + std::to_string(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                                         1 << 20, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    writeHeader(name, folder.path());
    std::string received;
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) && count > 0)
        received.append(chunk, count);
    CloseHandle(pipe);
    EXPECT_EQ(received, header);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> {"rx.zr540", "tx.zr540"}));
}

// The null device takes the header and stays what it is; no file is made for it.
TEST_F(OutputsTest, ACharacterDeviceIsWrittenDirectly)
{
    for (const std::string device : {"NUL", "nul"}) {
        SCOPED_TRACE(device);
        writeHeader(device, folder.path());
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> {"rx.zr540", "tx.zr540"}));
    }
}

TEST_F(OutputsTest, ASocketIsWrittenByConnectingToIt)
{
    GTEST_SKIP() << "Windows has no sockets in the file system that a program opens by name";
}

TEST_F(OutputsTest, DashIsStandardOutput)
{
    ASSERT_EQ(runZr540({"project", "tx.zr540", "--zip", "project.zip"}, folder.path()).code, 0);
    const std::string archive = readFile(folder / "project.zip");
    fs::remove(folder / "project.zip");
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows {
        {{"header", "tx.zr540", "-o", "-"}, header},
        {{"new", "--preset", "1", "-o", "-"}, readFile(folder / "tx.zr540")},
        {{"project", "tx.zr540", "--zip", "-"}, archive},
    };
    for (const auto& [args, expected] : rows) {
        SCOPED_TRACE(args.front());
        const ProgramRun run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected); // byte for byte: no "\n" became "\r\n"
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> {"rx.zr540", "tx.zr540"}));
    }
}
#else
// The reading end is open before zr540 runs, so that it writes without waiting; the header
// fits into the pipe's buffer.
TEST_F(OutputsTest, APipeIsWrittenDirectly)
{
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0) << std::strerror(errno);
    const int reader = ::open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    writeHeader("pipe", folder.path());
    EXPECT_EQ(readAll(reader), header);
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

// A null device made in the scratch folder, never the machine's own.
TEST_F(OutputsTest, ACharacterDeviceIsWrittenDirectly)
{
    const fs::path device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device here (it takes root): " << std::strerror(errno);
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "the scratch folder's file system opens no devices: " << std::strerror(errno);
    ::close(fd);
    writeHeader("null", folder.path());
    struct stat info {};
    ASSERT_EQ(::lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, ::makedev(1, 3));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> {"null", "rx.zr540", "tx.zr540"}));
}

// zr540 connects to a listening socket; the connection waits in the backlog until it is
// accepted after zr540 has ended.
TEST_F(OutputsTest, ASocketIsWrittenByConnectingToIt)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "socket").string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::ranges::copy(path, address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    writeHeader("socket", folder.path());
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(connection, 0) << "zr540 did not connect: " << std::strerror(errno);
    EXPECT_EQ(readAll(connection), header);
    ::close(connection);
    ::close(listener);
    EXPECT_TRUE(fs::is_socket(folder / "socket"));
}

TEST_F(OutputsTest, DashAndALinkToStandardOutputAreStandardOutput)
{
    fs::create_symlink("/proc/self/fd/1", folder / "stdout");
    ASSERT_EQ(runZr540({"project", "tx.zr540", "--zip", "project.zip"}, folder.path()).code, 0);
    const std::string archive = readFile(folder / "project.zip");
    fs::remove(folder / "project.zip");
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows {
        {{"header", "tx.zr540", "-o", "-"}, header},
        {{"header", "tx.zr540", "-o", "stdout"}, header},
        {{"new", "--preset", "1", "-o", "-"}, readFile(folder / "tx.zr540")},
        {{"project", "tx.zr540", "--zip", "-"}, archive},
    };
    for (const auto& [args, expected] : rows) {
        SCOPED_TRACE(args.back());
        const ProgramRun run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> {"rx.zr540", "stdout", "tx.zr540"}));
    }
}
#endif

// Names that no ANSI code page holds whole go in and out as they are: on Windows zr540 reads
// its arguments as UTF-16 and opens every file through the wide-character calls.
TEST_F(OutputsTest, NamesOutsideTheCodePageAreReadAndWritten)
{
    const std::string config = "配置-ÿ-ü.zr540";
    ASSERT_EQ(runZr540({"new", "--preset", "1", "-o", config}, folder.path()).code, 0);
    const ProgramRun check = runZr540({"check", config}, folder.path());
    EXPECT_EQ(check.code, 0) << check.err;
    const ProgramRun header = runZr540({"header", config, "-o", "配置.h"}, folder.path());
    EXPECT_EQ(header.code, 0) << header.err;
    const ProgramRun project = runZr540({"project", config, "-o", "项目"}, folder.path());
    EXPECT_EQ(project.code, 0) << project.err;

    EXPECT_EQ(readFile(folder.path() / fs::path(u8"配置-ÿ-ü.zr540")), readFile(folder / "tx.zr540"));
    EXPECT_EQ(readFile(folder.path() / fs::path(u8"配置.h")), this->header);
    EXPECT_EQ(readFile(folder.path() / fs::path(u8"项目") / "Driver" / "easy_reg.h"), this->header);
    const ProgramRun missing = runZr540({"check", "缺少.zr540"}, folder.path());
    EXPECT_EQ(missing.err, "缺少.zr540: cannot open the file: No such file or directory\n");
}

struct InTheWay {
    std::string what;
    std::string path; // in the old project, made a folder (with a file in it) or a file
    bool folder;
    std::string err;
};

// The second project differs from the first in several files; something of the user's in
// the way of one of the last of them stops the write after the others were moved.
TEST_F(OutputsTest, AProjectOverAnExistingOneIsAllNewOrAllAsItWas)
{
    const std::vector<InTheWay> rows {
        {"a folder where the last file goes", "User/zr540_port.c", true,
         "project/User/zr540_port.c: cannot write: Is a directory\n"},
        {"a file where a folder goes", "User", false, "project/User: cannot write: Not a directory\n"},
    };
    ScratchFolder fresh;
    ASSERT_EQ(runZr540({"project", (folder / "rx.zr540").string(), "-o", "project"}, fresh.path()).code, 0);
    auto expected = host::unziptest::treeOf(fresh.path());
    expected["project/notes.txt"] = "mine\n";
    expected["project/Driver/mine.c"] = "int mine;\n";

    for (const InTheWay& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchFolder work;
        ASSERT_EQ(runZr540({"project", (folder / "tx.zr540").string(), "-o", "project"}, work.path()).code, 0);
        writeFile(work / "project/notes.txt", "mine\n");
        writeFile(work / "project/Driver/mine.c", "int mine;\n");
        fs::remove_all(work / "project" / row.path);
        if (row.folder) {
            fs::create_directory(work / "project" / row.path);
            writeFile(work / "project" / row.path / "keep.txt", "mine too\n");
        } else {
            writeFile(work / "project" / row.path, "mine too\n");
        }
        const auto before = host::unziptest::treeOf(work.path());
        ASSERT_NE(before.at("project/Driver/easy_reg.h"), expected.at("project/Driver/easy_reg.h"));

        const ProgramRun failed = runZr540({"project", (folder / "rx.zr540").string(), "-o", "project"}, work.path());
        EXPECT_EQ(failed.code, 3);
        EXPECT_EQ(failed.err, nativePath(row.err));
        EXPECT_EQ(host::unziptest::treeOf(work.path()), before);

        fs::remove_all(work / "project" / row.path);
        const ProgramRun run = runZr540({"project", (folder / "rx.zr540").string(), "-o", "project"}, work.path());
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(host::unziptest::treeOf(work.path()), expected);
    }
}

} // namespace
} // namespace zr::cli::test
