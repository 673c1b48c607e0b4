#pragma once
// The programs as a shell starts them: zr540 with its exit code and both streams, and
// zr540-gen-service on a loopback port the system picks.
#include "tests/host/unzip/support/unziptestkit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zr::cli::test {

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the zr540 executable with `args` (UTF-8) in the folder `cwd`; with `memoryLimitKb`,
// under that limit on its address space (POSIX systems only).
ProgramRun runZr540(const std::vector<std::string>& args, const std::filesystem::path& cwd, long memoryLimitKb = 0);

// A path written with '/' as this system spells it: on Windows each '/' becomes '\\'.
std::string nativePath(std::string path);

// Scratch folders and whole-file reads and writes, as the extraction tests have them.
using host::unziptest::ScratchFolder;
using host::unziptest::readFile;
using host::unziptest::writeFile;

// zr540-gen-service --port 0 and extraArgs, stopped with SIGTERM when the object goes.
class ServiceProcess final {
public:
    explicit ServiceProcess(const std::vector<std::string>& extraArgs = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // "http://127.0.0.1:PORT/zr540/", empty when the service did not start.
    const std::string& baseUrl() const { return m_baseUrl; }
    // POSTs `body` to the endpoint; the answer's body, empty when there was none.
    std::string post(const std::string& endpoint, const std::string& body) const;

private:
    ScratchFolder m_folder;
    long long m_process = -1; // the pid, or on Windows the process handle
    int m_port = 0;
    std::string m_baseUrl;
};

// A loopback port where nothing listens.
int unusedPort();

} // namespace zr::cli::test
