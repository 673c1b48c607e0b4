#pragma once
// The words and the name splitting both systems' output trees share.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zr::host::unzip {

std::string inQuotes(const std::filesystem::path& path);

// The components of an entry's name as this system splits them, so the walk matches what
// the OS will resolve; the last one left out for a file entry.
std::vector<std::filesystem::path> folderComponents(std::string_view name, bool isDirectory);
// The last component of a file entry's name; empty when it has none.
std::filesystem::path leafOf(std::string_view name);

std::string leavesTheFolder(const std::filesystem::path& physical);
std::string isALink(const std::filesystem::path& physical);
std::string aFileIsInTheWay(const std::filesystem::path& physical);
// A file that cannot be created, named as the progress lines show it.
std::string cannotCreate(const std::filesystem::path& folder, std::string_view name, const std::string& reason);
std::string cannotOpenTheFolder(const std::filesystem::path& folder, const std::string& reason);

inline constexpr std::string_view kLinkRefused = "it is a symbolic link; refusing to write through it";
inline constexpr std::string_view kSpecialRefused = "it is not a regular file; refusing to replace it";
// An entry is refused rather than renamed: an archive holding itself is no project the
// tool wrote, and the archive must stay whole while it is read.
inline constexpr std::string_view kIsTheArchive = "it is the archive being unpacked; refusing to replace it";
inline constexpr std::string_view kNoLongerTheArchive = "its name no longer stands for the archive that was unpacked";

} // namespace zr::host::unzip
