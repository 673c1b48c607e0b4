#pragma once

#include <filesystem>
#include <system_error>

namespace zr::host::unzip {

// What stands at a path, a link itself rather than what it points to; like
// std::filesystem::symlink_status, which on Windows cannot tell a link from its target.
// There a symbolic link or a junction (a reparse point that names another path) reads as a
// link; other reparse points, such as the placeholders of cloud-synced folders, read as the
// files and folders they are.
std::filesystem::file_status linkStatus(const std::filesystem::path& path, std::error_code& error);

} // namespace zr::host::unzip
