#pragma once
// Builds one program that runs the generated driver of many configurations against the
// chip model (tests/chipmodel/model): each configuration's Driver/ sources and its check
// are linked into one object whose only exported name is that check, so that the drivers
// of all configurations live side by side. Built for the host, or for a Cortex-M0 that
// QEMU's micro:bit machine emulates.
#include "generator/projectfiles.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zr::chipmodel::test {

struct ModelCase {
    std::string name;
    generator::RadioSettings settings;
    // Compiler definitions of its check: "-DCHIPMODEL_FLIP_REG=0x01 -DCHIPMODEL_FLIP_BIT=4".
    std::string defines = {};
};

enum class ModelTarget { Host, CortexM0 };

struct ModelProgram {
    std::filesystem::path path; // empty when the build failed
    std::string messages;       // the compilers' messages when it failed
};

// Builds the program under `dir`: for the host with `cc`, for the Cortex-M0 with
// arm-none-eabi-gcc, the start-up file and linker script of the exported CMake project (the
// RAM shrunk to the micro:bit's 16 KiB), and semihosting for its output and exit code.
ModelProgram buildModelProgram(ModelTarget target, const std::vector<ModelCase>& cases,
                               const std::filesystem::path& dir);

// The model's own rules (model/modelrules.c) as a host program.
ModelProgram buildModelRulesProgram(const std::filesystem::path& dir);

// The exported CMake project's demo for the micro:bit as it is, without the model: its port
// hooks are stubs, so a transmitter waits for TX_DONE for ever.
ModelProgram buildExportedDemo(const generator::RadioSettings& settings, const std::filesystem::path& dir);

struct ModelRun {
    int exitCode = -1;
    std::string output;
    // One line per configuration, "PASS name" or "FAIL name: reason".
    std::vector<std::string> failures() const;
    int passes() const;
    // The lines zr540_dump printed in each configuration's check, by its name.
    std::map<std::string, std::string> dumps() const;
};

// Runs a host program directly, a Cortex-M0 one under qemu-system-arm; either is stopped
// after `seconds`, and then the run's output says so.
ModelRun runModelProgram(ModelTarget target, const std::filesystem::path& program, int seconds);

// What a target needs to be installed: "cc", "arm-none-eabi-gcc", "qemu-system-arm".
std::vector<std::string> toolsOf(ModelTarget target);

} // namespace zr::chipmodel::test
