// The file scope's path check, against a small tree whose links point outside, into a loop
// and nowhere. The input is a path below the scope folder. Whenever the path resolves, the
// result must be what the system itself makes of the path (when it exists), and hold no
// link, "." or ".." that the system could still take another way.
#include "host/internal/filescopepath.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path g_scope;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path root = fs::temp_directory_path() / ("zr-fuzz-scope-" + std::to_string(::getpid()));
    fs::remove_all(root);
    g_scope = root / "scope";
    fs::create_directories(g_scope / "sub/deeper");
    fs::create_directories(root / "outside/dir");
    std::ofstream(root / "outside/secret") << "secret";
    std::ofstream(g_scope / "file") << "inside";
    fs::create_directory_symlink(root / "outside/dir", g_scope / "link");
    fs::create_directory_symlink("../outside", g_scope / "sub/up");
    fs::create_symlink(root / "outside/secret", g_scope / "filelink");
    fs::create_symlink(root / "nowhere", g_scope / "dangling");
    fs::create_symlink("loop", g_scope / "loop");
    fs::create_directory_symlink(".", g_scope / "self");
    fs::create_directory_symlink("sub", g_scope / "inner");
    std::atexit([] { fs::remove_all(g_scope.parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string tail(reinterpret_cast<const char*>(data), size);
    const std::string raw = g_scope.string() + "/" + tail;
    const auto resolved = zr::host::resolveScopePath(raw);
    if (!resolved)
        return 0;

    check(resolved->is_absolute());
    fs::path prefix = resolved->root_path();
    for (const fs::path& part : resolved->relative_path()) {
        check(!part.empty() && part != "." && part != "..");
        prefix /= part;
        std::error_code error;
        check(!fs::is_symlink(fs::symlink_status(prefix, error)));
    }
    // The system's own answer for the path as given, where it has one.
    char real[PATH_MAX];
    if (tail.find('\0') == std::string::npos && ::realpath(raw.c_str(), real))
        check(*resolved == fs::path(real));
    return 0;
}
