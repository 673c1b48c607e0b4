// The CMake project for arm-none-eabi-gcc: every preset's project configures and builds
// with warnings as errors, as its README tells a user to build it, and the build prints
// the ELF's size. No file names a path outside the project.
#include "tests/generator/support/ccompiler.h"
#include "generator/projectfiles.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <regex>
#include <unistd.h>

namespace zr::generator::test {
namespace {

namespace fs = std::filesystem;

std::vector<ProjectFile> cmakeFilesOfPreset(int preset)
{
    const auto settings = parseGenerationRequest(presetRequest(preset));
    EXPECT_TRUE(settings) << settings.error();
    return settings ? projectFilesOf(*settings, ProjectFormat::CMake) : std::vector<ProjectFile> {};
}

TEST(CMakeProjectTest, NoFileNamesAnAbsolutePath)
{
    // A '/' or a drive letter that starts a path: after a space, a quote, '=' or '('.
    const std::regex absolute(R"((^|[\s"'=(])(/[A-Za-z_]|[A-Za-z]:[\\/]))");
    for (int preset = 0; preset < kPresetCount; ++preset) {
        for (const ProjectFile& file : cmakeFilesOfPreset(preset)) {
            std::smatch match;
            EXPECT_FALSE(std::regex_search(file.content, match, absolute))
                << file.path << ": " << match.str() << " in preset " << preset + 1;
        }
    }
}

TEST(CMakeProjectTest, HoldsTheSourcesOfTheKeilProject)
{
    const auto settings = parseGenerationRequest(presetRequest(3));
    ASSERT_TRUE(settings) << settings.error();
    const auto keil = projectFilesOf(*settings, ProjectFormat::Keil);
    const auto cmake = projectFilesOf(*settings, ProjectFormat::CMake);
    for (const char* path : {"User/main.c", "User/zr540_port.c", "Driver/zr540.h", "Driver/zr540.c",
                             "Driver/easy_reg.h"}) {
        const auto in = [&](const std::vector<ProjectFile>& files) {
            const auto it = std::ranges::find(files, std::string(path), &ProjectFile::path);
            return it == files.end() ? std::string("(missing)") : it->content;
        };
        EXPECT_EQ(in(cmake), in(keil)) << path;
    }
}

class CMakeBuildTest : public ::testing::TestWithParam<int> {};

TEST_P(CMakeBuildTest, ConfiguresAndBuildsWithWarningsAsErrors)
{
    if (const std::string why = whyToolsCannotRunHere(); !why.empty())
        GTEST_SKIP() << why;
    for (const char* tool : {"cmake", "arm-none-eabi-gcc"}) {
        if (compilerInstalled(tool))
            continue;
        if (std::getenv("CI"))
            FAIL() << tool << " is not installed; scripts/install-deps.sh installs it";
        GTEST_SKIP() << tool << " is not installed";
    }
    const fs::path dir = fs::temp_directory_path()
                         / ("zr-cmakeproject-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir);
    writeProjectFiles(cmakeFilesOfPreset(GetParam()), dir);
    // The README's two commands, run in the project's folder, with -Werror added.
    const auto [status, output] = runCommand("cd '" + dir.string()
                                             + "' && cmake -B build --toolchain arm-none-eabi-gcc.cmake"
                                               " -DCMAKE_C_FLAGS=-Werror && cmake --build build");
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::is_regular_file(dir / "build/zr540_demo.elf")) << output;
    // arm-none-eabi-size's table: "   text    data     bss     dec     hex filename".
    const std::regex sizeTable(R"(\s*text\s+data\s+bss\s+dec\s+hex\s+filename\n\s*(\d+)\s+(\d+)\s+(\d+)\s+\d+\s+[0-9a-f]+\s+zr540_demo\.elf)");
    std::smatch size;
    ASSERT_TRUE(std::regex_search(output, size, sizeTable)) << output;
    EXPECT_GT(std::stoi(size[1]), 0) << "no code in the ELF";
    std::cout << "preset " << GetParam() + 1 << ": " << size.str() << "\n";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Presets, CMakeBuildTest, ::testing::Range(0, kPresetCount),
                         [](const auto& info) { return "preset" + std::to_string(info.param + 1); });

} // namespace
} // namespace zr::generator::test
