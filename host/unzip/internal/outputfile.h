#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace zr::host::unzip {

// One file being written, open only while its entry is copied. It is written under a
// temporary name beside its own and renamed over that name by commit(), so a file already
// there is replaced, never written into: another name for the same file (a hard link, as
// backup trees make) keeps its content. A symbolic link standing at the name is neither
// followed nor replaced.
class OutputFile final {
public:
    static std::expected<OutputFile, std::string> create(const std::filesystem::path& path);
#ifndef _WIN32
    // The same for the entry `name` of the folder open as `folder`, which stays the caller's.
    static std::expected<OutputFile, std::string> create(int folder, const std::filesystem::path& name);
#endif

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file never committed goes, temporary name and all.
    ~OutputFile();

    std::expected<void, std::string> write(std::span<const std::uint8_t> data);
    // Closes the file and puts it at its name, replacing what stood there.
    std::expected<void, std::string> commit();

private:
    OutputFile() = default;
    void discard();

    int m_handle = -1;
#ifdef _WIN32
    std::filesystem::path m_temporary;
    std::filesystem::path m_path;
#else
    int m_folder = -1; // a handle of its own on the folder the file is in
    std::filesystem::path m_temporary;
    std::filesystem::path m_name;
#endif
};

} // namespace zr::host::unzip
