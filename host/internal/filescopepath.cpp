#include "host/internal/filescopepath.h"

#include <system_error>

namespace zr::host {

namespace fs = std::filesystem;

std::expected<fs::path, std::string> resolveScopePath(const fs::path& path)
{
    if (path.empty())
        return std::unexpected("the path is empty");
    // The system would stop at a NUL and act on a different path from the one checked.
    if (path.native().find(fs::path::value_type(0)) != fs::path::string_type::npos)
        return std::unexpected("the path holds a NUL character");

    std::error_code error;
    const fs::path absolute = path.is_absolute() ? path : fs::current_path(error) / path;
    if (error)
        return std::unexpected("the current folder is unknown: " + error.message());

    fs::path resolved = absolute.root_path();
    for (const fs::path& part : absolute.relative_path()) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // resolved holds no link, so its parent is the parent the system sees.
            resolved = resolved.parent_path();
            continue;
        }
        fs::path next = resolved / part;
        // What does not exist cannot be a link; a file in the middle of the path makes the
        // rest missing too, and the operation then fails on its own.
        const fs::file_status status = fs::symlink_status(next, error);
        if (!error && fs::is_symlink(status)) {
            next = fs::canonical(next, error);
            if (error)
                return std::unexpected("the symbolic link " + (resolved / part).string() +
                                       " cannot be followed: " + error.message());
        }
        resolved = std::move(next);
    }
    return resolved;
}

} // namespace zr::host
