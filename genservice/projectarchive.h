#pragma once
// Packs files into a ZIP archive in memory. Every entry carries the same fixed time,
// so the same files always give the same bytes.
#include "projectfiles.h"
#include "result.h"

#include <string>
#include <vector>

namespace zr::genservice {

Result<std::string> zipFiles(const std::vector<ProjectFile>& files);

} // namespace zr::genservice
