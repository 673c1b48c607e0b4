#pragma once
// The few calls on open files and folders that the extraction makes, one file per system:
// a descriptor on POSIX systems, a HANDLE on Windows.
#include "host/unzip/unziparchive.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace zr::host::unzip {

// What makes a file itself, whatever its name: device (volume) and file number.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A handle this unit opened, closed when dropped.
class OwnedHandle final {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(NativeHandle handle) : m_handle(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept;
    OwnedHandle& operator=(OwnedHandle&& other) noexcept;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle();

    NativeHandle get() const { return m_handle; }
    bool isOpen() const;

private:
    NativeHandle m_handle = kNoHandle;

public:
#ifdef _WIN32
    static constexpr NativeHandle kNoHandle = nullptr;
#else
    static constexpr NativeHandle kNoHandle = -1;
#endif
};

struct RegularFile {
    std::uint64_t size = 0;
    FileIdentity identity;
};

// The open file's size and identity when it is a regular file; why not otherwise (a FIFO,
// a device, a folder).
std::expected<RegularFile, std::string> regularFileFacts(NativeHandle file);

// Up to into.size() bytes at offset, without moving any file position; fewer only where the
// file ends.
std::expected<std::size_t, std::string> readAt(NativeHandle file, std::uint64_t offset, std::span<std::uint8_t> into);

// The folder at path, as the caller names it (an empty path is the current folder).
std::expected<OwnedHandle, std::string> openFolderAt(const std::filesystem::path& path);

// The entry `name` of the folder, opened for reading without following a link and without
// waiting for a writer (a FIFO); whether it is a regular file is regularFileFacts' to say.
std::expected<OwnedHandle, std::string> openToRead(NativeHandle folder, const std::filesystem::path& name);

} // namespace zr::host::unzip
