#pragma once
// The files of the demo project for one configuration, in archive order: the Keil
// project (what the service's downloadKeilProject answers and the desktop tool exports)
// or the CMake project for arm-none-eabi-gcc. Both hold the same Driver/ and User/ sources.
#include "radiosettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::generator {

struct ProjectFile {
    std::string path; // relative, '/' separated
    std::string content;
};

enum class ProjectFormat { Keil, CMake };

// "keil" or "cmake", as the command line names them.
std::string_view nameOf(ProjectFormat format);
std::optional<ProjectFormat> projectFormatNamed(std::string_view name);

std::vector<ProjectFile> projectFilesOf(const RadioSettings& settings, ProjectFormat format = ProjectFormat::Keil);

} // namespace zr::generator
