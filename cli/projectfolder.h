#pragma once
// `zr540 project FILE -o DIR`: the project's files unpacked into DIR, every one of them new
// or every one as it was. The archive is unpacked into a hidden folder inside DIR (so on
// the same file system), and the files are renamed into place only when all of them are
// there; a failure while they are moved puts back the ones already moved. Files in DIR that
// the project does not write stay untouched.
#include "cli/exitstatus.h"

#include <filesystem>
#include <string>

namespace zr::cli {

// DIR and its missing parents are made.
Outcome<void> writeProjectFolder(const std::filesystem::path& folder, const std::string& archive);

} // namespace zr::cli
