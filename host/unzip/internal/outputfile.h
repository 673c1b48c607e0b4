#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace zr::host::unzip {

// One file being written, open only while its entry is copied. Creating replaces and
// truncates an existing file, but never follows a symbolic link standing at the path.
class OutputFile final {
public:
    static std::expected<OutputFile, std::string> create(const std::filesystem::path& path);
#ifndef _WIN32
    // The same for the entry `name` of the folder open as `folder`.
    static std::expected<OutputFile, std::string> create(int folder, const std::filesystem::path& name);
#endif

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    std::expected<void, std::string> write(std::span<const std::uint8_t> data);
    std::expected<void, std::string> close();

private:
    explicit OutputFile(int handle) : m_handle(handle) {}

    int m_handle = -1;
};

} // namespace zr::host::unzip
