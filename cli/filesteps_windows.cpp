/*
 * Carries out the file steps through the wide-character Windows calls and folds their error codes
 * into errno values. Text paths are converted to UTF-16 on the way in and back for messages.
 * errnoOfWindowsError holds the one mapping, and lastErrno feeds it the calling thread's last
 * error, so it has to run before another system call replaces that error. Unique folders are made
 * by trying random names until one is free.
 */
#include "cli/filesteps.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

int lastErrno()
{
    return errnoOfWindowsError(GetLastError());
}

} // namespace

// MultiByteToWideChar rather than the library's conversion, which throws on bytes that are
// not UTF-8: those become U+FFFD, and the name is simply not found.
fs::path pathFromUtf8(std::string_view text)
{
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures and the second fills the buffer. As the size is passed, no
    // terminator is counted: the two UTF-8 bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return fs::path(std::move(wide));
}

std::string utf8FromPath(const fs::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
    return text;
}

std::string shownPath(const fs::path& path)
{
    return utf8FromPath(path); // a lone surrogate already became U+FFFD
}

int errnoOfWindowsError(unsigned long code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    // A file held open by another process has no errno value of its own and reads as a refused
    // access.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

int errnoOf(const std::error_code& error)
{
    // The two number ranges overlap: a generic EEXIST is 17, which as a Windows code is
    // ERROR_NOT_SAME_DEVICE and would turn into EXDEV.
    if (error.category() == std::generic_category())
        return error.value();
    return errnoOfWindowsError(static_cast<unsigned long>(error.value()));
}

int entryKindAt(const fs::path& path, EntryKind& kind, Links links)
{
    // The attributes of the name itself: a link or a junction reads as a reparse point,
    // whatever it leads to. Opened, the name gives those of what it leads to.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && links == Links::Follow) {
        // Attributes can be read with no access rights requested, and full sharing keeps the open
        // from disturbing other users of the file. A folder opens only with
        // FILE_FLAG_BACKUP_SEMANTICS.
        const HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info {};
        const bool read = opened != INVALID_HANDLE_VALUE && GetFileInformationByHandle(opened, &info);
        // Kept before CloseHandle can change it and put back afterwards, because the failure
        // branch below asks GetLastError again.
        const DWORD code = GetLastError();
        if (opened != INVALID_HANDLE_VALUE)
            CloseHandle(opened);
        // The reparse bit is cleared so that a followed folder passes the folder test below.
        attributes = read ? info.dwFileAttributes & ~DWORD {FILE_ATTRIBUTE_REPARSE_POINT} : INVALID_FILE_ATTRIBUTES;
        SetLastError(code);
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        kind = EntryKind::Missing;
        const DWORD code = GetLastError();
        // Only these two codes mean plainly absent. ERROR_INVALID_NAME also maps to ENOENT, but is
        // returned as an error.
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : errnoOfWindowsError(code);
    }
    // A link or junction to a folder counts as Other when not followed, as it does with lstat on
    // POSIX.
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    kind = folder ? EntryKind::Folder : EntryKind::Other;
    return 0;
}

int makeFolder(const fs::path& path)
{
    return CreateDirectoryW(path.c_str(), nullptr) ? 0 : lastErrno();
}

int movePath(const fs::path& from, const fs::path& to)
{
    // Without MOVEFILE_COPY_ALLOWED a file is not moved to another volume, which comes back as
    // EXDEV, like rename.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : lastErrno();
}

int removeFile(const fs::path& path)
{
    return DeleteFileW(path.c_str()) ? 0 : lastErrno();
}

int removeEmptyFolder(const fs::path& path)
{
    return RemoveDirectoryW(path.c_str()) ? 0 : lastErrno();
}

void chooseUniqueSuffix(std::string& pattern)
{
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, seeded on first use, needs no lock.
    thread_local std::mt19937 random {std::random_device {}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    // The minimum keeps the start from wrapping below zero: 10 characters start at 4, and 3
    // characters start at 0.
    for (std::size_t i = pattern.size() - std::min<std::size_t>(pattern.size(), 6); i < pattern.size(); ++i)
        pattern[i] = kLetters[pick(random)];
}

int makeUniqueFolder(std::string& pattern)
{
    if (!pattern.ends_with("XXXXXX"))
        return EINVAL;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Overwrites the suffix in the caller's string, so after a failure the pattern has to be
        // set anew before another call.
        chooseUniqueSuffix(pattern);
        if (CreateDirectoryW(pathFromUtf8(pattern).c_str(), nullptr))
            return 0;
        // Only a taken name is worth another try; a missing parent folder, for one, would fail the
        // same way each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return lastErrno();
    }
    return EEXIST;
}

} // namespace zr::cli
