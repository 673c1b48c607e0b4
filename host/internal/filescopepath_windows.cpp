// The path check under the file scope on Windows. The text is read as Win32 reads it
// (windowspathrules.h), then the longest part of it that exists is asked where it really is:
// opened, following its links as the system would, and its final path taken from the handle.
// That path has every junction and symbolic link followed, each 8.3 short name in its long
// form, each name in the case it has on the disk, and a substituted or mapped drive replaced
// by what it stands for; the names below it, not there yet, follow as written. A scope that
// holds such paths only compares like with like, so no other spelling leads out of it.
#include "host/internal/filescopepath.h"

#include "host/internal/windowspathrules.h"

#include <windows.h>

#include <string>

namespace zr::host {

namespace fs = std::filesystem;

namespace {

// For the reasons only: a name the code page cannot hold must not end the check.
std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string reasonOf(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

// Where the existing entry at `path` (the extended form) really is, links followed.
std::expected<std::wstring, DWORD> finalPathOf(const std::wstring& path)
{
    // No access asked: enough to learn the name, whoever holds the entry open.
    const HANDLE entry = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry == INVALID_HANDLE_VALUE)
        return std::unexpected(GetLastError());
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(entry, name.data(), static_cast<DWORD>(name.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            const DWORD error = GetLastError();
            CloseHandle(entry);
            return std::unexpected(error);
        }
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(length);
    }
    CloseHandle(entry);
    return name;
}

std::wstring currentFolder()
{
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

} // namespace

std::expected<fs::path, std::string> resolveScopePath(const fs::path& path)
{
    std::wstring text = path.native();
    if (text.empty())
        return std::unexpected("the path is empty");
    // A relative name is taken from the current folder, as the system takes it.
    if (!path.has_root_name() && !path.has_root_directory())
        text = currentFolder() + L"\\" + text;
    auto parsed = windowspath::parseFullPath(text);
    if (!parsed)
        return std::unexpected(parsed.error());

    // The longest part that exists: every shorter part exists too, so the walk goes up.
    windowspath::FullPath existing = *parsed;
    std::vector<std::wstring> missing;
    for (;;) {
        const auto final = finalPathOf(existing.extendedText());
        if (final) {
            auto found = windowspath::parseFullPath(*final);
            if (!found)
                return std::unexpected("the system names " + utf8(existing.text()) + " in a form outside any drive or share: " +
                                       found.error());
            found->names.insert(found->names.end(), missing.rbegin(), missing.rend());
            return fs::path(found->text());
        }
        // A link whose target is missing cannot be followed; the names below it would be
        // made wherever it pointed.
        const DWORD attributes = GetFileAttributesW(existing.extendedText().c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return std::unexpected("the link " + utf8(existing.text()) + " cannot be followed: " + reasonOf(final.error()));
        if (final.error() != ERROR_FILE_NOT_FOUND && final.error() != ERROR_PATH_NOT_FOUND &&
            final.error() != ERROR_ACCESS_DENIED && final.error() != ERROR_SHARING_VIOLATION)
            return std::unexpected("the path " + utf8(existing.text()) + " cannot be followed: " + reasonOf(final.error()));
        if (existing.names.empty())
            return fs::path(parsed->text()); // not even the drive answers: the use fails on its own
        missing.push_back(std::move(existing.names.back()));
        existing.names.pop_back();
    }
}

} // namespace zr::host
