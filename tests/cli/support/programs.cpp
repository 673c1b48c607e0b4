/*
 * Runs zr540 to its end through a shell, and keeps zr540-gen-service running in the background for
 * as long as a ServiceProcess lives. A zr540 run leaves its two streams in scratch files, which
 * are read back once the shell returns. The service is spawned directly, and its constructor reads
 * the log until the address appears there. The process id and port found that way are what the
 * destructor and post work with, so post needs a service that came up.
 */
#include "tests/cli/support/programs.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zr::cli::test {

namespace fs = std::filesystem;

ProgramRun runZr540(const std::vector<std::string>& args, const fs::path& cwd, long memoryLimitKb)
{
    // The captured streams get a folder of their own, so they do not turn up among the files a
    // test looks for in `cwd`.
    ScratchFolder streams;
    std::string command = "cd " + host::unziptest::shellQuote(cwd.string()) + " && ";
    // The limit is set in the shell that std::system starts, so it holds for zr540 and not for the
    // test process.
    if (memoryLimitKb > 0)
        command += "ulimit -v " + std::to_string(memoryLimitKb) + " && ";
    command += host::unziptest::shellQuote(ZR540_PROGRAM);
    for (const auto& arg : args)
        command += " " + host::unziptest::shellQuote(arg);
    // With /dev/null as input, a program that tries to read gets end of file at once and does not
    // wait on a terminal.
    command += " >" + host::unziptest::shellQuote((streams / "out").string()) + " 2>" + host::unziptest::shellQuote((streams / "err").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // The parts are joined with `&&`, so a failed cd or ulimit gives its own exit code and zr540
    // does not start. -1 means the shell did not exit normally.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(streams / "out");
    run.err = readFile(streams / "err");
    return run;
}

ServiceProcess::ServiceProcess()
{
    const std::string log = (m_folder / "service.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* argv[] = {ZR_GEN_SERVICE_PROGRAM, "--address", "127.0.0.1", "--port", "0", nullptr};
    // posix_spawn returns the error number itself, and the process id is not to be relied on after
    // a failure. It is set back to -1 below so that the destructor signals nothing.
    const int spawned = posix_spawn(&m_pid, ZR_GEN_SERVICE_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << ZR_GEN_SERVICE_PROGRAM;
        return;
    }
    // The service says where it listens once the socket is bound.
    static const std::regex listening(R"(listening on (http://127\.0\.0\.1:(\d+)/zr540/))");
    for (int i = 0; i < 400 && m_baseUrl.empty(); ++i) {
        std::smatch match;
        const std::string text = readFile(log);
        if (std::regex_search(text, match, listening)) {
            m_baseUrl = match[1];
            m_port = std::stoi(match[2]);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_FALSE(m_baseUrl.empty()) << "zr540-gen-service did not start:\n" << readFile(log);
}

ServiceProcess::~ServiceProcess()
{
    // Waiting after the signal collects the process. It also keeps the log's folder in place until
    // the service has ended, since members are destroyed after this body.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

std::string ServiceProcess::post(const std::string& endpoint, const std::string& body) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(60, 0);
    const auto answer = client.Post(("/zr540/" + endpoint).c_str(), body, "application/json");
    // The HTTP status is not looked at: an error answer comes back as its text, so callers check
    // how the body begins.
    return answer ? answer->body : std::string();
}

int unusedPort()
{
    // Binding to port 0 makes the system choose a free port, getsockname reads which one, and
    // closing the socket leaves it without a listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace zr::cli::test
