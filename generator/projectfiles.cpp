#include "projectfiles.h"

#include "driversources.h"
#include "headerwriter.h"
#include "keilproject.h"
#include "mainsource.h"

#include <fmt/format.h>

namespace zr::generator {

namespace {

constexpr std::string_view kReadme = R"(ZR540 demo project
==================

Project/{0}.uvprojx   open this in uVision 5 (ARM Compiler 6, generic Cortex-M0)
User/main.c           the {1} loop of this configuration
User/zr540_port.c     fill in the SPI and chip-select hooks for your board
User/startup.c        vector table and reset handler
Driver/zr540.c, .h    register access, initialisation, send and receive
Driver/easy_reg.h     the register settings of this configuration
)";

} // namespace

std::vector<ProjectFile> projectFilesOf(const RadioSettings& s)
{
    const std::string target(kKeilTargetName);
    const std::string loop = fmt::format("{} ({} mode)", s.isTransmitter() ? "transmit" : "receive",
                                         s.isEnhance() ? "enhance" : "normal");
    return {
        {"README.txt", fmt::format(kReadme, target, loop)},
        {fmt::format("Project/{}.uvprojx", target), writeUvprojx()},
        {fmt::format("Project/{}.uvoptx", target), writeUvoptx()},
        {"User/main.c", writeMainSource(s)},
        {"User/startup.c", std::string(startupSource())},
        {"User/zr540_port.c", std::string(portSource())},
        {"Driver/zr540.h", std::string(driverHeaderSource())},
        {"Driver/zr540.c", std::string(driverSource())},
        {"Driver/easy_reg.h", writeHeader(s)},
    };
}

} // namespace zr::generator
