#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zr::host::unzip {

// Paths cross this unit's boundary as UTF-8 text; these convert without the locale.
inline std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace zr::host::unzip
