#include "outputtree.h"

#include "linkstatus.h"
#include "utf8path.h"

#include <vector>

namespace zr::host::unzip {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(const fs::path& path) { return "\"" + utf8FromPath(path) + "\""; }

} // namespace

std::expected<void, std::string> OutputTree::prepare(std::string_view name, bool isDirectory)
{
    // Components as this system splits them, so the walk matches what the OS will resolve.
    std::vector<fs::path> components;
    for (const fs::path& component : pathFromUtf8(name))
        if (!component.empty() && component != ".")
            components.push_back(component);
    if (!isDirectory && !components.empty())
        components.pop_back();

    fs::path physical = m_folder;
    std::vector<std::string> resolved;
    std::string key;
    for (const fs::path& component : components) {
        physical /= component;
        if (component == "..") {
            // The name check keeps ".." from leaving the folder; hold to that here too.
            if (resolved.empty())
                return std::unexpected("path " + inQuotes(physical) + " leaves the output folder");
            resolved.pop_back();
            continue;
        }
        resolved.push_back(utf8FromPath(component));
        key.clear();
        for (const std::string& part : resolved)
            key.append(part).push_back('/');
        if (m_known.contains(key))
            continue;

        std::error_code error;
        fs::file_status status = linkStatus(physical, error);
        if (status.type() == fs::file_type::not_found) {
            if (!fs::create_directory(physical, error) && error)
                return std::unexpected("cannot create folder " + inQuotes(physical) + ": " + error.message());
            status = linkStatus(physical, error);
        }
        if (error)
            return std::unexpected("cannot inspect " + inQuotes(physical) + ": " + error.message());
        if (fs::is_symlink(status))
            return std::unexpected(inQuotes(physical) + " is a symbolic link; refusing to write through it");
        if (!fs::is_directory(status))
            return std::unexpected("cannot create folder " + inQuotes(physical) + ": a file of that name is in the way");
        m_known.insert(key);
    }
    return {};
}

} // namespace zr::host::unzip
