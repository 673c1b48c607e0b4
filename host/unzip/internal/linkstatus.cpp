#include "host/unzip/internal/linkstatus.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zr::host::unzip {

namespace fs = std::filesystem;

fs::file_status linkStatus(const fs::path& path, std::error_code& error)
{
#ifdef _WIN32
    error.clear();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return fs::file_status(fs::file_type::not_found);
        error.assign(static_cast<int>(code), std::system_category());
        return fs::file_status(fs::file_type::none);
    }
    FindClose(search);
    const DWORD attributes = found.dwFileAttributes;
    // The tag is only given for reparse points; Wine gives none for the Unix links it shows
    // as reparse points, and those are links too.
    const DWORD tag = found.dwReserved0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (IsReparseTagNameSurrogate(tag) || tag == 0))
        return fs::file_status(fs::file_type::symlink);
    return fs::file_status((attributes & FILE_ATTRIBUTE_DIRECTORY) ? fs::file_type::directory : fs::file_type::regular);
#else
    return fs::symlink_status(path, error);
#endif
}

} // namespace zr::host::unzip
