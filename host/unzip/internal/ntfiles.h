#pragma once
// Windows only: the folder-relative native calls (files/ntcalls.h) as the extraction uses
// them, and the identity of an open entry in its own terms.
#include "files/ntcalls.h"
#include "host/unzip/internal/nativefile.h"

#include <expected>
#include <string>

namespace zr::host::unzip::nt {

using namespace zr::files::nt;

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information);
std::expected<FileIdentity, std::string> identityOf(HANDLE entry);

} // namespace zr::host::unzip::nt
