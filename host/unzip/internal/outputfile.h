#pragma once

#include "host/unzip/internal/nativefile.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zr::host::unzip {

// One file being written, open only while its entry is copied. A name where nothing stands
// yet is created there at once, exclusively, so that nothing can have been there to be
// written into. Where a file already stands, the new one is written under a temporary name
// beside it and renamed over that name by commit(), so it is replaced, never written into:
// another name for the same file (a hard link, as backup trees make) keeps its content. A
// symbolic link standing at the name is neither followed nor replaced, and neither is a FIFO,
// a device or another special file. Made by OutputTree, in a folder whose handle outlives it.
class OutputFile final {
public:
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file never committed goes, temporary name and all.
    ~OutputFile();

    std::expected<void, std::string> write(std::span<const std::uint8_t> data);
    // Closes the file and puts it at its name, replacing what stood there.
    std::expected<void, std::string> commit();

    // The entry `name` of the folder open as `folder`; a file standing at the name that is
    // `archive`, the archive being unpacked, is refused with isTheArchive().
    static std::expected<OutputFile, std::string> create(NativeHandle folder, const std::filesystem::path& name,
                                                         const std::optional<FileIdentity>& archive);
    static const std::string& isTheArchive();

private:
    OutputFile() = default;
    void discard();

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_handle = -1;
#endif
    NativeHandle m_folder {};          // the folder it is in; the tree's
    std::filesystem::path m_temporary; // empty when the file was made at its own name
    std::filesystem::path m_name;
    bool m_committed = false;
};

} // namespace zr::host::unzip
