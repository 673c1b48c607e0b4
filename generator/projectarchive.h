#pragma once
// Packs files into a ZIP archive in memory. Every entry carries the same fixed time,
// so the same files always give the same bytes.
#include "generator/projectfiles.h"
#include "base/result.h"

#include <string>
#include <vector>

namespace zr::generator {

Result<std::string> zipFiles(const std::vector<ProjectFile>& files);

// The archive of the project for one configuration, as the service answers it: the Keil
// project at downloadKeilProject, the CMake project at downloadCMakeProject.
Result<std::string> projectArchiveOf(const RadioSettings& settings, ProjectFormat format = ProjectFormat::Keil);

} // namespace zr::generator
