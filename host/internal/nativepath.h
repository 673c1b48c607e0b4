#pragma once
// File names as the system's calls take them, and the system's reasons as the user reads
// them: UTF-16 on Windows, where a name in the user's code page would lose every character
// outside it; on POSIX systems the bytes Qt encodes file names to.
#include <QString>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zr::host {

// Nothing when the system cannot hold the name as written.
std::optional<std::filesystem::path> toNativePath(const QString& path);
QString fromNativePath(const std::filesystem::path& path);

// The system's text for `error`, in the user's language.
QString reasonOf(const std::error_code& error);

// Whether the system takes two names that differ only in case for one (Windows does).
inline constexpr bool kNamesIgnoreCase =
#ifdef _WIN32
    true;
#else
    false;
#endif

} // namespace zr::host
