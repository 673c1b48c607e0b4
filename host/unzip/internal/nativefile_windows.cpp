/*
 * Does the file work on Windows handles: a move-only owner closes them, and free functions open,
 * examine and read. openToRead opens an entry relative to a folder handle and turns links away;
 * regularFileFacts then tells whether the handle is a plain disk file, and readAt reads it by
 * absolute offset. Failures come back as the system's text.
 */
#include "host/unzip/internal/nativefile.h"

#include "host/unzip/internal/ntfiles.h"

#include <utility>

#include <windows.h>

namespace zr::host::unzip {

OwnedHandle::OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, kNoHandle)) {}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept
{
    if (this != &other) {
        if (isOpen())
            CloseHandle(m_handle);
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

OwnedHandle::~OwnedHandle()
{
    if (isOpen())
        CloseHandle(m_handle);
}

// Two values mean "no handle": nullptr is kNoHandle, while CreateFileW reports failure with
// INVALID_HANDLE_VALUE. Neither may reach CloseHandle.
bool OwnedHandle::isOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

std::expected<RegularFile, std::string> regularFileFacts(NativeHandle file)
{
    // Pipes and consoles are turned away here, before the disk-file query; folders pass this test
    // and are caught by their attribute below.
    if (GetFileType(file) != FILE_TYPE_DISK)
        return std::unexpected(std::string("it is not a regular file"));
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(file, &information))
        return std::unexpected(nt::lastErrorText());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::unexpected(std::string("it is a folder"));
    return RegularFile {(std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
                        nt::identityOf(information)};
}

std::expected<std::size_t, std::string> readAt(NativeHandle file, std::uint64_t offset, std::span<std::uint8_t> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        OVERLAPPED at {};
        const std::uint64_t position = offset + done;
        // OVERLAPPED takes the 64-bit position in two halves: 0x100000010 becomes Offset 0x10 and
        // OffsetHigh 1.
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // ReadFile counts in a 32-bit DWORD, so a larger span is read in pieces of at most 1 GiB.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(into.size() - done, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(file, into.data() + done, piece, &count, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return std::unexpected(nt::lastErrorText());
        }
        if (count == 0)
            break;
        done += count;
    }
    return done;
}

std::expected<OwnedHandle, std::string> openFolderAt(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.empty() ? std::filesystem::path(L".") : path;
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE handle = CreateFileW(folder.c_str(), nt::kWalkAccess, nt::kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::unexpected(nt::lastErrorText());
    return OwnedHandle(handle);
}

std::expected<OwnedHandle, std::string> openToRead(NativeHandle folder, const std::filesystem::path& name)
{
    auto opened = nt::openRelative(folder, name.native(), GENERIC_READ | FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    if (!opened)
        return std::unexpected(nt::statusText(opened.error()));
    // Ownership is taken before the link check, so that the refusal below also closes the handle.
    OwnedHandle file(*opened);
    if (nt::isLink(file.get()))
        return std::unexpected(std::string("it is a symbolic link; refusing to follow it"));
    return file;
}

} // namespace zr::host::unzip
