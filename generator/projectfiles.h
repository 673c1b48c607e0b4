#pragma once
// The files of the Keil project for one configuration, in archive order.
#include "radiosettings.h"

#include <string>
#include <vector>

namespace zr::generator {

struct ProjectFile {
    std::string path; // relative, '/' separated
    std::string content;
};

std::vector<ProjectFile> projectFilesOf(const RadioSettings& settings);

} // namespace zr::generator
