#include "files/ntcalls.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

extern "C" {
NTSTATUS NTAPI NtCreateFile(PHANDLE file, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes, PIO_STATUS_BLOCK status,
                            PLARGE_INTEGER allocation, ULONG fileAttributes, ULONG share, ULONG disposition, ULONG options,
                            PVOID ea, ULONG eaLength);
NTSTATUS NTAPI NtSetInformationFile(HANDLE file, PIO_STATUS_BLOCK status, PVOID information, ULONG length,
                                    FILE_INFORMATION_CLASS informationClass);
}

namespace zr::files::nt {

namespace {

constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);
constexpr auto kFileDispositionInformation = static_cast<FILE_INFORMATION_CLASS>(13);
constexpr auto kFileDispositionInformationEx = static_cast<FILE_INFORMATION_CLASS>(64);
constexpr auto kFileRenameInformationEx = static_cast<FILE_INFORMATION_CLASS>(65);
constexpr ULONG kRenameReplaceIfExists = 0x1;
constexpr ULONG kRenamePosixSemantics = 0x2;
constexpr ULONG kDispositionDelete = 0x1;
constexpr ULONG kDispositionPosixSemantics = 0x2;
constexpr ULONG kDispositionIgnoreReadOnly = 0x10;

} // namespace

std::expected<HANDLE, LONG> openRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG disposition,
                                         ULONG options, ULONG share, bool throughFilter)
{
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<wchar_t*>(name.data());
    objectName.Length = objectName.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    // Case-insensitive, as every Win32 call opens names.
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status {};
    HANDLE opened = nullptr;
    options |= FILE_SYNCHRONOUS_IO_NONALERT | (throughFilter ? 0 : FILE_OPEN_REPARSE_POINT);
    const NTSTATUS result = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                                         share, disposition, options, nullptr, 0);
    if (!NT_SUCCESS(result))
        return std::unexpected(result);
    return opened;
}

bool isLink(HANDLE entry)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag))
        return true; // what cannot be told apart from a link is not written through
    // Wine gives no tag for the Unix links it shows as reparse points, and those are links too.
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (IsReparseTagNameSurrogate(tag.ReparseTag) || tag.ReparseTag == 0);
}

bool isDirectory(HANDLE entry)
{
    FILE_BASIC_INFO basic {};
    return GetFileInformationByHandleEx(entry, FileBasicInfo, &basic, sizeof basic) &&
           (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring finalPathOf(HANDLE entry)
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(entry, name.data(), static_cast<DWORD>(name.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        const bool fits = length < name.size();
        name.resize(length);
        if (fits)
            return name;
    }
}

bool sameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

LONG renameTo(HANDLE file, HANDLE folder, std::wstring_view name, bool replace)
{
    struct RenameInformation {
        ULONG flags; // the BOOLEAN ReplaceIfExists of the older call, in the same place
        HANDLE rootDirectory;
        ULONG fileNameLength;
        WCHAR fileName[1];
    };
    std::vector<char> buffer(sizeof(RenameInformation) + name.size() * sizeof(wchar_t));
    auto* information = reinterpret_cast<RenameInformation*>(buffer.data());
    information->rootDirectory = folder;
    information->fileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), information->fileName);
    IO_STATUS_BLOCK status {};
    information->flags = (replace ? kRenameReplaceIfExists : 0) | kRenamePosixSemantics;
    NTSTATUS result = NtSetInformationFile(file, &status, information, static_cast<ULONG>(buffer.size()), kFileRenameInformationEx);
    if (NT_SUCCESS(result) || result == kStatusNameCollision)
        return result;
    information->flags = replace ? 1 : 0;
    return NtSetInformationFile(file, &status, information, static_cast<ULONG>(buffer.size()), kFileRenameInformation);
}

LONG markForRemoval(HANDLE file)
{
    IO_STATUS_BLOCK status {};
    ULONG flags = kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly;
    NTSTATUS result = NtSetInformationFile(file, &status, &flags, sizeof flags, kFileDispositionInformationEx);
    if (NT_SUCCESS(result))
        return result;
    BOOLEAN remove = TRUE;
    return NtSetInformationFile(file, &status, &remove, sizeof remove, kFileDispositionInformation);
}

std::string errorText(DWORD code)
{
    // The wide text, in UTF-8: the narrow one is in the ANSI code page.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
        wide.pop_back();
    if (wide.empty())
        return "error " + std::to_string(code);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string statusText(LONG status) { return errorText(RtlNtStatusToDosError(status)); }

std::string lastErrorText() { return errorText(GetLastError()); }

} // namespace zr::files::nt
