// Built on every system, as every support file is: this one holds the Windows forms.
#ifdef _WIN32
#include "tests/host/support/platformlinks.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

namespace zr::host::testing {

namespace {

// Makes the path absolute with backslashes, as a junction's stored target must be. The path is not
// resolved, so a link's own name stays itself.
std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

// Call this straight after the failing call, since a later system call may overwrite the thread's
// error code.
QString lastError(const QString& what)
{
    return QStringLiteral("%1: error %2").arg(what).arg(GetLastError());
}

// Wine answers some link calls with success and makes nothing: only the attribute tells.
QString madeLink(const std::wstring& link, const QString& what)
{
    // These are the attributes of the link itself, not of its target, so a link to a missing file
    // still counts as made.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return what + QStringLiteral(": the system made no link");
    return {};
}

} // namespace

bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A junction starts as an empty folder, which then gets reparse data naming its target.
QString linkFolder(const QString& target, const QString& link)
{
    const std::wstring path = native(link);
    const QString what = QStringLiteral("cannot make the junction %1 to %2").arg(link, target);
    if (!CreateDirectoryW(path.c_str(), nullptr))
        return lastError(what);
    // Backup semantics are what let a folder be opened at all; the reparse flag opens the folder
    // itself rather than anything it leads to.
    const HANDLE folder = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return lastError(what);
    // A mount point's reparse data: the NT path it leads to, then the name it shows.
    const std::wstring substitute = L"\\??\\" + native(target);
    const std::wstring print = native(target);
    // Counted in bytes, both terminators included. For the target C:\t the names have 8 and 4
    // characters, so this is (8 + 1 + 4 + 1) * 2 = 28.
    const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    // The 16 bytes in front are the tag, data length and reserved field (8), then four 16-bit
    // offsets and lengths (8).
    std::vector<char> buffer(16 + names, 0);
    auto put16 = [&buffer](std::size_t at, std::size_t value) {
        const WORD word = static_cast<WORD>(value);
        std::memcpy(buffer.data() + at, &word, sizeof word);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, sizeof tag);
    put16(4, 8 + names);                                     // the data's length after the header
    put16(8, 0);                                             // substitute name: offset, length
    put16(10, substitute.size() * sizeof(wchar_t));
    // Offsets count from the start of the names and lengths leave out the terminators: for C:\t
    // the print name is at 18 with length 8.
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));    // print name: offset, length
    put16(14, print.size() * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(), (print.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL set = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, 0,
                                     &returned, nullptr);
    // The error text is built before CloseHandle, which could change the error code.
    const QString error = set ? QString() : lastError(what);
    CloseHandle(folder);
    if (!error.isEmpty()) {
        // Otherwise a plain empty folder would remain under the link's name.
        RemoveDirectoryW(path.c_str());
        return error;
    }
    return madeLink(path, what);
}

QString linkFile(const QString& target, const QString& link)
{
    const std::wstring path = native(link);
    const QString what = QStringLiteral("cannot link %1 to %2").arg(link, target);
    // Without developer mode only an administrator may make one.
    if (!CreateSymbolicLinkW(path.c_str(), native(target).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return lastError(what);
    return madeLink(path, what);
}

QString shortPathOf(const QString& path)
{
    const std::wstring name = native(path);
    // The first call returns the size with the terminator, the second the length without it, so
    // the resize drops the extra character: 5, then 4 for C:\t.
    std::wstring shortName(GetShortPathNameW(name.c_str(), nullptr, 0), L'\0');
    shortName.resize(GetShortPathNameW(name.c_str(), shortName.data(), static_cast<DWORD>(shortName.size())));
    return QDir::fromNativeSeparators(QString::fromStdWString(shortName));
}

void exchangeNames(const QString& a, const QString& b)
{
    const std::wstring first = native(a);
    const std::wstring second = native(b);
    const std::wstring aside = first + L".aside";
    // Without flags a move doesn't replace an existing file, so each step must first free the name
    // the next one takes.
    if (MoveFileExW(first.c_str(), aside.c_str(), 0)) {
        MoveFileExW(second.c_str(), first.c_str(), 0);
        MoveFileExW(aside.c_str(), second.c_str(), 0);
    }
}

} // namespace zr::host::testing
#endif
