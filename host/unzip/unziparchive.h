#pragma once

#include <expected>
#include <ostream>
#include <string>

namespace zr::host {

// Unpacks the archive at zipPath into the folder that holds it, then deletes the archive.
// Progress lines go to out; the failure to delete the archive goes to err.
std::expected<void, std::string> unzipArchive(const std::string& zipPath, const std::string& distPath,
                                              std::ostream& out, std::ostream& err);

} // namespace zr::host
