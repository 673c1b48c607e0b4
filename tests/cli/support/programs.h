#pragma once
// The programs as a shell starts them: zr540 with its exit code and both streams, and
// zr540-gen-service on a loopback port the system picks.
#include "tests/host/unzip/support/unziptestkit.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zr::cli::test {

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the zr540 executable with `args` in the folder `cwd`; with `memoryLimitKb`, under
// that limit on its address space.
ProgramRun runZr540(const std::vector<std::string>& args, const std::filesystem::path& cwd, long memoryLimitKb = 0);

// Scratch folders and whole-file reads and writes, as the extraction tests have them.
using host::unziptest::ScratchFolder;
using host::unziptest::readFile;
using host::unziptest::writeFile;

// zr540-gen-service --port 0, stopped with SIGTERM when the object goes.
class ServiceProcess final {
public:
    ServiceProcess();
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // "http://127.0.0.1:PORT/zr540/", empty when the service did not start.
    const std::string& baseUrl() const { return m_baseUrl; }
    // POSTs `body` to the endpoint; the answer's body, empty when there was none.
    std::string post(const std::string& endpoint, const std::string& body) const;

private:
    ScratchFolder m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_baseUrl;
};

// A loopback port where nothing listens.
int unusedPort();

} // namespace zr::cli::test
