#include "cli/namedoutput.h"

#include "cli/filesteps.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <utility>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

std::unexpected<Failure> cannotWrite(std::string_view shownName, int error)
{
    return fail(kFailed, fmt::format("{}: cannot write: {}", shownName, std::strerror(error)));
}

int lastErrno()
{
    return errnoOfWindowsError(GetLastError());
}

// Closes the handle when it goes.
class Handle final {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close()
    {
        const bool closed = !isOpen() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// Writes and closes the handle; the failure names the output.
Outcome<void> writeAndClose(Handle& file, std::string_view bytes, std::string_view shownName)
{
    bool written = true;
    while (written && !bytes.empty()) {
        DWORD count = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        written = WriteFile(file.get(), bytes.data(), piece, &count, nullptr) && count > 0;
        bytes.remove_prefix(count);
    }
    const int writeError = lastErrno();
    const bool closed = file.close();
    if (!written || !closed)
        return cannotWrite(shownName, written ? lastErrno() : writeError);
    return {};
}

Outcome<void> writeToStream(std::ostream& stream, std::string_view bytes)
{
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.flush();
    if (!stream)
        return fail(kFailed, "standard output: cannot write");
    return {};
}

// A name in the device namespace: NUL, CON, a named pipe (\\.\pipe\...), a serial port.
bool isDeviceName(const fs::path& path)
{
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return false;
    // \\.\C:\... is a disk path in the device namespace's spelling.
    const bool drive = length >= 6 && full[5] == L':';
    return std::wcsncmp(full, L"\\\\.\\", 4) == 0 && !drive;
}

// True when the file open as `info` is the one the program's standard output already goes
// to: written through the stream, it keeps the shell's redirection (an appending one too).
bool isStandardOutput(const BY_HANDLE_FILE_INFORMATION& info)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION outputInfo {};
    return output != INVALID_HANDLE_VALUE && output != nullptr && GetFileType(output) == FILE_TYPE_DISK
        && GetFileInformationByHandle(output, &outputInfo)
        && outputInfo.dwVolumeSerialNumber == info.dwVolumeSerialNumber
        && outputInfo.nFileIndexHigh == info.nFileIndexHigh && outputInfo.nFileIndexLow == info.nFileIndexLow;
}

// The file a link leads to, through every link on the way.
fs::path finalPath(HANDLE file, const fs::path& path)
{
    wchar_t final[32768];
    const DWORD length = GetFinalPathNameByHandleW(file, final, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= 32768)
        return path;
    return fs::path(std::wstring(final, length));
}

} // namespace

Outcome<void> writeNamedOutput(const std::string& name, std::string_view bytes, std::ostream& standardOutput)
{
    if (name == "-")
        return writeToStream(standardOutput, bytes);
    const std::string shownName = zr::toValidUtf8(name);
    const fs::path path = pathFromUtf8(name);
    // A device, a pipe or a console: there is nothing to replace, the bytes go straight in.
    if (isDeviceName(path)) {
        Handle device(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
        if (!device.isOpen())
            return cannotWrite(shownName, lastErrno());
        if (GetFileType(device.get()) != FILE_TYPE_DISK)
            return writeAndClose(device, bytes, shownName);
    }
    Handle existing(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing.isOpen())
        return replaceFileWhole(path, bytes, shownName); // nothing there yet, or a reason it names
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(existing.get(), &info))
        return cannotWrite(shownName, lastErrno());
    if (isStandardOutput(info))
        return writeToStream(standardOutput, bytes);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return cannotWrite(shownName, EISDIR);
    if (GetFileType(existing.get()) != FILE_TYPE_DISK)
        return cannotWrite(shownName, EINVAL);
    // A link is followed to the file it names, which is replaced and the link kept.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const fs::path target = link ? finalPath(existing.get(), path) : path;
    existing.close();
    return replaceFileWhole(target, bytes, shownName);
}

} // namespace zr::cli
