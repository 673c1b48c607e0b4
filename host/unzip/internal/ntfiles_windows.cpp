/*
 * Builds the FileIdentity of an open entry from its volume serial number and its file index, whose
 * two 32-bit halves are joined: high 2 and low 5 give 0x200000005.
 */
#include "host/unzip/internal/ntfiles.h"

#include <cstdint>

namespace zr::host::unzip::nt {

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    return {information.dwVolumeSerialNumber, (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::expected<FileIdentity, std::string> identityOf(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(entry, &information))
        return std::unexpected(lastErrorText());
    return identityOf(information);
}

} // namespace zr::host::unzip::nt
