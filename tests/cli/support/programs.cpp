/*
 * Runs the command line program and the service as real child processes and hands their results to
 * the tests. A run sends both output streams to files in a scratch folder, waits for the program
 * to end and only then reads them. A service is started on port 0 with its stderr in a log, which
 * is polled until the line with the chosen address appears; the port found there is the one that
 * requests go to. Windows and POSIX have separate versions of starting and stopping, with the same
 * results for the caller. A failed start is recorded as a test failure and does not throw.
 */
#include "tests/cli/support/programs.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zr::cli::test {

namespace fs = std::filesystem;

namespace {

// The service says where it listens once the socket is bound.
std::string waitForListening(const fs::path& log, int& port)
{
    static const std::regex listening(R"(listening on (http://127\.0\.0\.1:(\d+)/zr540/))");
    // 400 rounds with 10 ms of sleep allow the service about four seconds.
    for (int i = 0; i < 400; ++i) {
        std::smatch match;
        // The match refers to positions inside this string, so it needs a name and must live until
        // the groups are read.
        const std::string text = readFile(log);
        if (std::regex_search(text, match, listening)) {
            port = std::stoi(match[2]);
            return match[1];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

#ifdef _WIN32

std::wstring wide(std::string_view text)
{
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminator is counted, and an empty text gives an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

// The build names its programs by the build machine's paths; Wine shows that machine's root
// as the drive Z:.
std::wstring programPath(const std::string& path)
{
    // "/build/zr540" becomes "Z:\build\zr540"; a path that does not start with '/' only has its
    // slashes turned.
    std::wstring name = wide(path);
    if (name.starts_with(L"/"))
        name = L"Z:" + name;
    for (wchar_t& c : name)
        c = c == L'/' ? L'\\' : c;
    return name;
}

// One argument as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& argument)
{
    std::wstring text = L"\"";
    // Backslashes are held back until the next character shows whether they need doubling, which
    // is so only before a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one
        // backslash and a quote come out as three backslashes and a quote. Before any other
        // character they stay as they are.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    // The closing quote follows these, so they are doubled or they would escape it.
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

HANDLE inheritable(const fs::path& path, DWORD access, DWORD disposition)
{
    // TRUE makes the handle inheritable, without which the child could not use it as a standard
    // stream. The sharing flags below let the log be read while the service still writes it.
    SECURITY_ATTRIBUTES security {sizeof security, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &security,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts `program` with `args` in `cwd`, its standard output and error in the files named
// (none: the null device); the process handle, or nullptr.
HANDLE startProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd,
                    const fs::path& out, const fs::path& err)
{
    std::wstring commandLine = quoted(programPath(program));
    for (const std::string& arg : args)
        commandLine += L" " + quoted(wide(arg));
    const HANDLE input = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE output = inheritable(out.empty() ? fs::path(L"NUL") : out, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE error = inheritable(err.empty() ? fs::path(L"NUL") : err, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. An empty `cwd` means the folder of the test itself.
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        cwd.empty() ? nullptr : cwd.c_str(), &startup, &process);
    // The child has its own copies by now; ours are closed whether or not it started.
    for (const HANDLE handle : {input, output, error})
        CloseHandle(handle);
    if (!started)
        return nullptr;
    // Only the process handle goes to the caller, who has to close it.
    CloseHandle(process.hThread);
    return process.hProcess;
}

#endif

} // namespace

#ifdef _WIN32

ProgramRun runZr540(const std::vector<std::string>& args, const fs::path& cwd, long)
{
    ScratchFolder streams;
    ProgramRun run;
    const HANDLE process = startProgram(ZR540_PROGRAM, args, cwd, streams / "out", streams / "err");
    if (process == nullptr) {
        ADD_FAILURE() << "cannot start " << ZR540_PROGRAM << ": error " << GetLastError();
        return run;
    }
    // Both files are complete only once the program has ended.
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    run.code = static_cast<int>(code);
    run.out = readFile(streams / "out");
    run.err = readFile(streams / "err");
    return run;
}

std::string nativePath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& extraArgs)
{
    const fs::path log = m_folder / "service.log";
    std::vector<std::string> args {"--address", "127.0.0.1", "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const HANDLE process = startProgram(ZR_GEN_SERVICE_PROGRAM, args, {}, {}, log);
    if (process == nullptr) {
        ADD_FAILURE() << "cannot start " << ZR_GEN_SERVICE_PROGRAM << ": error " << GetLastError();
        return;
    }
    // Kept before the wait, so the destructor ends the service even if it never says where it
    // listens.
    m_process = reinterpret_cast<long long>(process);
    m_baseUrl = waitForListening(log, m_port);
    EXPECT_FALSE(m_baseUrl.empty()) << "zr540-gen-service did not start:\n" << readFile(log);
}

// Windows has no SIGTERM; the service keeps nothing that its end would lose.
ServiceProcess::~ServiceProcess()
{
    if (m_process == -1)
        return;
    const auto process = reinterpret_cast<HANDLE>(m_process);
    TerminateProcess(process, 0);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

#else

ProgramRun runZr540(const std::vector<std::string>& args, const fs::path& cwd, long memoryLimitKb)
{
    ScratchFolder streams;
    std::string command = "cd " + host::unziptest::shellQuote(cwd.string()) + " && ";
    // The limit is set in the shell that starts the program, so the test process keeps its own.
    if (memoryLimitKb > 0)
        command += "ulimit -v " + std::to_string(memoryLimitKb) + " && ";
    command += host::unziptest::shellQuote(ZR540_PROGRAM);
    for (const auto& arg : args)
        command += " " + host::unziptest::shellQuote(arg);
    command += " >" + host::unziptest::shellQuote((streams / "out").string()) + " 2>" + host::unziptest::shellQuote((streams / "err").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // -1 stands for a shell that did not end by exiting.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(streams / "out");
    run.err = readFile(streams / "err");
    return run;
}

std::string nativePath(std::string path)
{
    return path;
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& extraArgs)
{
    const std::string log = (m_folder / "service.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The list only points into `extraArgs`, whose strings stay alive during the call, and it must
    // end with a null pointer.
    std::vector<const char*> argv {ZR_GEN_SERVICE_PROGRAM, "--address", "127.0.0.1", "--port", "0"};
    for (const std::string& arg : extraArgs)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, ZR_GEN_SERVICE_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ZR_GEN_SERVICE_PROGRAM;
        return;
    }
    m_process = pid;
    m_baseUrl = waitForListening(log, m_port);
    EXPECT_FALSE(m_baseUrl.empty()) << "zr540-gen-service did not start:\n" << readFile(log);
}

ServiceProcess::~ServiceProcess()
{
    // The check matters: kill with a pid of -1 would signal every process it is allowed to. The
    // wait after it collects the ended child.
    if (m_process > 0) {
        ::kill(static_cast<pid_t>(m_process), SIGTERM);
        int status = 0;
        ::waitpid(static_cast<pid_t>(m_process), &status, 0);
    }
}

#endif

std::string ServiceProcess::post(const std::string& endpoint, const std::string& body) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(60, 0);
    const auto answer = client.Post(("/zr540/" + endpoint).c_str(), body, "application/json");
    // The status is not looked at, so the body of an error answer is returned as well.
    return answer ? answer->body : std::string();
}

// Bound and closed again: the system picked a port that is free.
int unusedPort()
{
    // The address has port 0, which lets bind choose; getsockname then writes the chosen port
    // back. Nothing reserves it after the close.
    const socket_t sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
#ifdef _WIN32
    ::closesocket(sock);
#else
    ::close(sock);
#endif
    return ntohs(address.sin_port);
}

} // namespace zr::cli::test
