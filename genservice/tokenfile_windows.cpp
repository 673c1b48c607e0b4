#include "genservice/tokenfile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zr::genservice {

namespace {


} // namespace

// Who may read a file is its access list's matter on Windows, which the service does not
// judge: the folder it is kept in decides that.
Result<std::string> readTokenFile(const std::string& path)
{
    // The arguments arrive as UTF-8; the path takes them as such.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error))
        return Error(fmt::format("{}: {}", path, error ? error.message() : "not a regular file"));
    std::ifstream in(name, std::ios::binary);
    std::string text(kMaxTokenFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        return Error(fmt::format("{}: cannot be read", path));
    const auto have = static_cast<std::size_t>(in.gcount());
    if (have > kMaxTokenFileBytes)
        return Error(fmt::format("{}: larger than {} bytes", path, kMaxTokenFileBytes));
    text.resize(have);
    const auto token = tokenOfText(text);
    if (!token)
        return Error(fmt::format("{}: {}", path, token.error()));
    return token;
}

} // namespace zr::genservice
