#pragma once
// The files of the demo project for one configuration, in archive order: the Keil
// project (what the service's downloadKeilProject answers and the desktop tool exports)
// or the CMake project for arm-none-eabi-gcc. Both hold the same Driver/ and User/ sources.
#include "generator/radiosettings.h"

#include <string>
#include <vector>

namespace zr::generator {

struct ProjectFile {
    std::string path; // relative, '/' separated
    std::string content;
};

enum class ProjectFormat { Keil, CMake };

std::vector<ProjectFile> projectFilesOf(const RadioSettings& settings, ProjectFormat format = ProjectFormat::Keil);

} // namespace zr::generator
