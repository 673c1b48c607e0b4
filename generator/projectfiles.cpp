/*
 * Puts together the file list of the demo project in memory, without touching the disk. Each
 * format contributes its README and build files first, and addSources then appends the program
 * sources common to both. The start-up file is the one source that differs, so the caller hands it
 * in. The order of the list becomes the order of the archive entries.
 */
#include "generator/projectfiles.h"

#include "generator/internal/cmakeproject.h"
#include "generator/internal/driversources.h"
#include "generator/headerwriter.h"
#include "generator/internal/keilproject.h"
#include "generator/internal/mainsource.h"

#include <fmt/format.h>

namespace zr::generator {

namespace {

// A fmt template: {0} is the target name and {1} the text of loopOf. Any literal brace added here
// must be doubled.
constexpr std::string_view kKeilReadme = R"(ZR540 demo project
==================

Project/{0}.uvprojx   open this in uVision 5 (ARM Compiler 6, generic Cortex-M0)
User/main.c           the {1} loop of this configuration
User/zr540_port.c     fill in the SPI and chip-select hooks for your board
User/startup.c        vector table and reset handler
Driver/zr540.c, .h    register access, initialisation, send and receive
Driver/easy_reg.h     the register settings of this configuration
)";

// Placeholders: {0} toolchain file, {1} target name, {2} linker script, {3} the text of loopOf,
// {4} start-up file. The spaces after the paths are fixed, so a path of another length shifts its
// description out of the column.
constexpr std::string_view kCMakeReadme = R"(ZR540 demo project
==================

Build it with arm-none-eabi-gcc and CMake 3.21 or later, in this folder:

    cmake -B build --toolchain {0}
    cmake --build build

This gives build/{1}.elf and prints its size.

CMakeLists.txt           the program for a generic Cortex-M0
{0}  the toolchain file
{2}             its memory: 256 KiB flash at 0, 128 KiB RAM at 0x20000000
User/main.c              the {3} loop of this configuration
User/zr540_port.c        fill in the SPI and chip-select hooks for your board
{4}       vector table and reset handler; fills RAM and calls main
Driver/zr540.c, .h       register access, initialisation, send and receive
Driver/easy_reg.h        the register settings of this configuration
)";

// Gives, for example, "transmit (enhance mode)" for trxMode 1 with workMode 1. Any other trxMode
// reads as receive, and any other workMode as normal.
std::string loopOf(const RadioSettings& s)
{
    return fmt::format("{} ({} mode)", s.isTransmitter() ? "transmit" : "receive",
                       s.isEnhance() ? "enhance" : "normal");
}

// The sources both formats share, in archive order after the format's own files.
void addSources(std::vector<ProjectFile>& files, const RadioSettings& s, ProjectFile startup)
{
    files.push_back({"User/main.c", writeMainSource(s)});
    // Taken by value and moved, so the start-up text is not copied again. It keeps its place after
    // main.c in both formats.
    files.push_back(std::move(startup));
    files.push_back({"User/zr540_port.c", std::string(portSource())});
    files.push_back({"Driver/zr540.h", std::string(driverHeaderSource())});
    files.push_back({"Driver/zr540.c", std::string(driverSource())});
    files.push_back({"Driver/easy_reg.h", writeHeader(s)});
}

std::vector<ProjectFile> keilFilesOf(const RadioSettings& s)
{
    // The same name is written into both project files as the target, so file names and target
    // name stay equal.
    const std::string target(kKeilTargetName);
    std::vector<ProjectFile> files = {
        {"README.txt", fmt::format(kKeilReadme, target, loopOf(s))},
        {fmt::format("Project/{}.uvprojx", target), writeUvprojx()},
        {fmt::format("Project/{}.uvoptx", target), writeUvoptx()},
    };
    addSources(files, s, {"User/startup.c", std::string(startupSource())});
    return files;
}

std::vector<ProjectFile> cmakeFilesOf(const RadioSettings& s)
{
    std::vector<ProjectFile> files = {
        {"README.txt", fmt::format(kCMakeReadme, kCMakeToolchainPath, kCMakeTargetName, kCMakeLinkerScriptPath,
                                   loopOf(s), kGccStartupPath)},
        {"CMakeLists.txt", std::string(cmakeListsSource())},
        {std::string(kCMakeToolchainPath), std::string(cmakeToolchainSource())},
        {std::string(kCMakeLinkerScriptPath), std::string(linkerScriptSource())},
    };
    // The start-up code comes from gccStartupSource here, not from the startupSource text that the
    // Keil project uses.
    addSources(files, s, {std::string(kGccStartupPath), std::string(gccStartupSource())});
    return files;
}

} // namespace

std::vector<ProjectFile> projectFilesOf(const RadioSettings& s, ProjectFormat format)
{
    // Every format other than CMake falls to the Keil project, so a new enum value needs its own
    // branch here.
    return format == ProjectFormat::CMake ? cmakeFilesOf(s) : keilFilesOf(s);
}

} // namespace zr::generator
