// Archive extraction into a fresh folder: any bytes as temp.zip. Besides crashes, leaks and
// hangs, it fails when anything appears next to the output folder, which only a write
// outside the folder could put there.
#include "host/unzip/unziparchive.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path g_root;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Memory-backed when there is such a folder; each run's files are removed at its end.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_root = base / ("zr-fuzz-unzip-" + std::to_string(::getpid()));
    fs::remove_all(g_root);
    fs::create_directories(g_root);
    // A highly compressed entry may claim gigabytes; writing stops at 64 MiB per file, as an
    // error of the write rather than a signal.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {64u << 20, 64u << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::atexit([] { fs::remove_all(g_root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path folder = g_root / "out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path zip = folder / "temp.zip";
    std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::ostringstream out, err;
    (void)zr::host::unzipArchive(zip.string(), "", out, err);

    for (const auto& entry : fs::directory_iterator(g_root)) {
        if (entry.path().filename() != "out")
            std::abort(); // written outside the output folder
    }
    fs::remove_all(folder);
    return 0;
}
