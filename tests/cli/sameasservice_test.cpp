// For every preset, what zr540 writes is what the service answers for the same
// configuration, byte for byte: generated in-process and with --service against
// zr540-gen-service on loopback. The configuration `new` writes is the one the desktop
// tool sends after a click on the row.
#include "config/configfile.h"
#include "config/generationrequest.h"
#include "tests/cli/support/programs.h"
#include "generator/projectfiles.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <map>

namespace zr::cli::test {
namespace {

namespace fs = std::filesystem;

// The file goes through the same reader and request builder as a configuration opened from disk. A
// file that is refused records a failure and gives an empty string, so the calling test carries on
// and its own comparison fails too.
std::string requestOfFile(const fs::path& file)
{
    const auto opened = config::readConfigFile(readFile(file), file.string());
    EXPECT_TRUE(opened) << opened.error().text();
    return opened ? config::generationRequestOf(opened->document) : std::string();
}

// Every test gets a fresh fixture, and with it an empty folder and a service process of its own.
// Members are destroyed in reverse order, so the service stops before the folder goes.
class SameAsServiceTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    ServiceProcess service;

    // Runs zr540 and expects it to succeed quietly.
    void zr540(const std::vector<std::string>& args)
    {
        // The program starts inside the scratch folder, which is why the tests pass bare file
        // names and then read them back with `folder / name`.
        const ProgramRun run = runZr540(args, folder.path());
        EXPECT_EQ(run.code, 0) << run.err;
        // Success alone is not enough: a warning on the error stream with exit code 0 fails here
        // as well.
        EXPECT_EQ(run.err, "");
    }
};

TEST_F(SameAsServiceTest, HeaderAndProjectOfEveryPresetEqualTheServicesAnswers)
{
    // Without a service the posts would come back empty and --service would get an empty address,
    // so the test stops before the loop.
    ASSERT_FALSE(service.baseUrl().empty());
    // The command line counts presets from 1 and presetRequest from 0: `--preset 1` is compared
    // with presetRequest(0).
    for (int preset = 1; preset <= generator::test::kPresetCount; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        const std::string file = "preset" + std::to_string(preset) + ".zr540";
        zr540({"new", "--preset", std::to_string(preset), "-o", file});
        const std::string request = requestOfFile(folder / file);
        // Ties the file to the known request of that preset. Without this, program and service
        // could agree with each other on a wrong configuration.
        EXPECT_EQ(request, generator::test::presetRequest(preset - 1));

        const std::string header = service.post("queryHeaderFile", request);
        // post gives an empty string when there is no answer and the plain body otherwise, so this
        // tells a header from an error text before anything is compared with it.
        ASSERT_TRUE(header.starts_with("/*")) << header;
        // Without -o the header goes to standard output. The run is made directly because the
        // helper above does not hand back the output.
        const ProgramRun toStdout = runZr540({"header", file}, folder.path());
        EXPECT_EQ(toStdout.code, 0) << toStdout.err;
        EXPECT_EQ(toStdout.out, header);
        zr540({"header", file, "-o", "local.h"});
        zr540({"header", file, "-o", "remote.h", "--service", service.baseUrl()});
        EXPECT_EQ(readFile(folder / "local.h"), header);
        EXPECT_EQ(readFile(folder / "remote.h"), header);

        const std::string archive = service.post("downloadKeilProject", request);
        // Zip archives begin with the letters PK. The message is cut to 200 bytes so that a long
        // answer does not flood the log.
        ASSERT_TRUE(archive.starts_with("PK")) << archive.substr(0, 200);
        zr540({"project", file, "--zip", "local.zip"});
        zr540({"project", file, "--zip", "remote.zip", "--service", service.baseUrl()});
        EXPECT_EQ(readFile(folder / "local.zip"), archive);
        EXPECT_EQ(readFile(folder / "remote.zip"), archive);
        // Naming keil must give the same bytes as leaving --format out, which fixes keil as the
        // default.
        zr540({"project", file, "--format", "keil", "--zip", "keil.zip"});
        EXPECT_EQ(readFile(folder / "keil.zip"), archive);

        const std::string cmake = service.post("downloadCMakeProject", request);
        ASSERT_TRUE(cmake.starts_with("PK")) << cmake.substr(0, 200);
        // If the format were ignored, the CMake comparisons below could pass on Keil archives;
        // this rules that out.
        EXPECT_NE(cmake, archive);
        zr540({"project", file, "--format", "cmake", "--zip", "local-cmake.zip"});
        zr540({"project", file, "--format", "cmake", "--zip", "remote-cmake.zip", "--service", service.baseUrl()});
        EXPECT_EQ(readFile(folder / "local-cmake.zip"), cmake);
        EXPECT_EQ(readFile(folder / "remote-cmake.zip"), cmake);
    }
}

// -o DIR holds the project's files unpacked, and nothing else.
TEST_F(SameAsServiceTest, ProjectFolderHoldsTheProjectsFilesUnpacked)
{
    zr540({"new", "--preset", "K3M-RX-enhance", "-o", "rx.zr540"});
    const auto settings = generator::parseGenerationRequest(requestOfFile(folder / "rx.zr540"));
    ASSERT_TRUE(settings) << settings.error();
    // The files with the folders that hold them, as the tree under the folder shows them.
    std::map<std::string, std::string> expected;
    // The project lists files, while the tree on disk also shows folders. Each slash in a path
    // adds the part up to it: `a/b/c.h` adds `a/` and `a/b/` with empty content. Files sharing a
    // folder write the same entry again, which changes nothing.
    for (const auto& file : generator::projectFilesOf(*settings)) {
        expected[file.path] = file.content;
        for (auto slash = file.path.find('/'); slash != std::string::npos; slash = file.path.find('/', slash + 1))
            expected[file.path.substr(0, slash + 1)] = "";
    }
    // The loop variable hides the fixture's member of the same name, hence `this->service`. The
    // empty string stands for the run without --service.
    for (const std::string& service : {std::string(), this->service.baseUrl()}) {
        SCOPED_TRACE(service.empty() ? "in-process" : "service");
        // Clears the first round's output, so files left by the in-process run cannot make the
        // service run pass. In the first round there is nothing to remove, which is no error.
        fs::remove_all(folder / "out");
        std::vector<std::string> args {"project", "rx.zr540", "-o", "out/project"};
        if (!service.empty())
            args.insert(args.end(), {"--service", service});
        zr540(args);
        EXPECT_EQ(host::unziptest::treeOf(folder / "out/project"), expected);
    }
}

TEST_F(SameAsServiceTest, PresetsAreNamedByChipModeRoleAndWorkMode)
{
    // The spellings mix hyphens, spaces, underscores and letter case, and each must find the row
    // with the number beside it.
    const std::vector<std::pair<std::string, int>> names {
        {"K3M-TX-normal", 1}, {"k3m rx normal", 2}, {"K3M_TX_enhance", 3},
        {"K3M-RX-enhance", 4}, {"VX1-TX-normal", 5}, {"vx2-tx-NORMAL", 6},
    };
    for (const auto& [name, row] : names) {
        zr540({"new", "--preset", name, "-o", "named.zr540"});
        zr540({"new", "--preset", std::to_string(row), "-o", "numbered.zr540"});
        EXPECT_EQ(readFile(folder / "named.zr540"), readFile(folder / "numbered.zr540")) << name;
    }
}

} // namespace
} // namespace zr::cli::test
