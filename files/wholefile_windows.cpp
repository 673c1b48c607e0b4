// Whole-or-nothing writes on Windows: the temporary is made relative to the folder's handle
// and put in place by a rename through its own handle, never by a path.
#include "files/wholefile.h"

#include "files/ntcalls.h"
#include "files/temporaryname.h"

#include <aclapi.h>
#include <windows.h>
#include <winternl.h>

#include <algorithm>

namespace zr::files {

namespace fs = std::filesystem;

namespace {

std::unexpected<std::error_code> failed(DWORD code = GetLastError())
{
    return std::unexpected(std::error_code(static_cast<int>(code), std::system_category()));
}

std::unexpected<std::error_code> failedWith(LONG status) { return failed(RtlNtStatusToDosError(status)); }

Outcome<void> writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return failed();
        bytes.remove_prefix(written);
    }
    return {};
}

// The access rules the replaced file had, given to its successor, as the replaced file's
// permissions carry over on the other systems. What cannot be read or set stays as the
// folder gave it.
void passOnAccessRules(HANDLE old, HANDLE successor)
{
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &rules, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    (void)SetSecurityInfo(successor, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, rules, nullptr);
    LocalFree(descriptor);
}

} // namespace

bool FileHandle::isOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

bool FileHandle::close()
{
    const bool closed = !isOpen() || CloseHandle(m_handle);
    m_handle = kNone;
    return closed;
}

Outcome<FileHandle> openFolder(const fs::path& path)
{
    FileHandle folder(CreateFileW(path.c_str(), nt::kWalkAccess, nt::kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.isOpen())
        return failed();
    if (!nt::isDirectory(folder.native()))
        return failed(ERROR_DIRECTORY);
    return folder;
}

Outcome<void> replaceWhole(const FileHandle& folder, const fs::path& name, std::string_view bytes, TemporaryWatch* watch)
{
    const HANDLE at = folder.native();
    // A link in the target's place would be replaced by the file, not written through.
    FileHandle old;
    auto opened = nt::openRelative(at, name.native(), FILE_READ_ATTRIBUTES | READ_CONTROL, FILE_OPEN, 0);
    if (!opened) // its access rules may be closed to us, its attributes not
        opened = nt::openRelative(at, name.native(), FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (opened) {
        old = FileHandle(*opened);
        if (nt::isLink(old.native()))
            return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    // Shared for removal only: a clean-up on an interrupt removes it while it is written.
    constexpr ACCESS_MASK kAccess = GENERIC_WRITE | DELETE | WRITE_DAC;
    std::expected<HANDLE, LONG> created = std::unexpected(LONG(0));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = temporaryNameFor(name);
        if (watch)
            watch->making(temporary);
        created = nt::openRelative(at, temporary.native(), kAccess, FILE_CREATE, FILE_NON_DIRECTORY_FILE, FILE_SHARE_DELETE);
        if (watch)
            watch->made(created.has_value());
        if (created || created.error() != nt::kStatusNameCollision)
            break;
    }
    if (!created)
        return failedWith(created.error());
    FileHandle file(*created);
    Outcome<void> done = writeAll(file.native(), bytes);
    if (done && old.isOpen())
        passOnAccessRules(old.native(), file.native());
    old.close();
    if (done && !FlushFileBuffers(file.native()))
        done = failed();
    if (done) {
        if (const LONG renamed = nt::renameTo(file.native(), at, name.native(), true); !NT_SUCCESS(renamed))
            done = failedWith(renamed);
    }
    if (!done)
        (void)nt::markForRemoval(file.native());
    file.close();
    if (watch)
        watch->gone();
    return done;
}

} // namespace zr::files
