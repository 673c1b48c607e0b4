/*
 * Builds programs that run generated drivers against the chip model, runs them and reads their
 * output. For a set of cases, each generated project becomes one object, and these are linked with
 * the model, a generated case table and the runner of the host or the micro:bit. Two smaller
 * builds make the model's own rule checks and the exported demo. A failed build returns an empty
 * path and the tool's messages. A run goes under a time limit, and its PASS, FAIL and ZR540 lines
 * are then sorted into failures, passes and dumps.
 */
#include "tests/chipmodel/support/modelprogram.h"

#include "tests/generator/support/ccompiler.h"
#include "generator/internal/cmakeproject.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

namespace zr::chipmodel::test {

namespace {

namespace fs = std::filesystem;
using generator::test::runCommand;

#ifndef ZR_CHIPMODEL_SOURCE_DIR
#error "ZR_CHIPMODEL_SOURCE_DIR names tests/chipmodel/model"
#endif
const fs::path kModelDir = ZR_CHIPMODEL_SOURCE_DIR;

// The compiler runs at once: the machine is shared, so a few.
constexpr std::size_t kParallelCompiles = 3;

// The strings go into shell commands without quotes, which is why `flags` can hold several
// options.
struct Toolchain {
    std::string compiler;
    std::string objcopy;
    std::string flags;
};

Toolchain toolchainOf(ModelTarget target)
{
    // With -Werror a mere warning in a generated driver fails the build of its case.
    const std::string warnings = "-std=c99 -Wall -Wextra -Werror -O1";
    if (target == ModelTarget::Host)
        return {"cc", "objcopy", warnings + " -g"};
    // One section per function and object lets --gc-sections drop what is unused when the image is
    // linked.
    return {"arm-none-eabi-gcc", "arm-none-eabi-objcopy",
            warnings + " -mcpu=cortex-m0 -mthumb -ffreestanding -ffunction-sections -fdata-sections"};
}

// Single quotes keep spaces and $ from the shell. The path itself must not contain a single quote,
// which would end the quoting.
std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// A path that is not among the files gives an empty string, not an error.
std::string fileOf(const std::vector<generator::ProjectFile>& files, std::string_view path)
{
    const auto it = std::ranges::find(files, path, &generator::ProjectFile::path);
    return it == files.end() ? std::string() : it->content;
}

void writeText(const fs::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on file before a
    // compiler is started on it. Binary mode leaves the line ends as they are.
    std::ofstream(path, std::ios::binary) << text;
}

// The C string literal of a case's name.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // A quote or backslash gets a backslash in front: a"b becomes "a\"b". Other characters
        // pass unchanged, so a name must not hold a line break.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Row i pairs the name of case i with chipmodel_check_<i>, the entry its object exports: case 0
// named tx gives {"tx", chipmodel_check_0}. `count` must not exceed the number of cases. Doubled
// braces in the formats print as single ones.
std::string casesTable(std::size_t count, const std::vector<ModelCase>& cases)
{
    std::string text = "#include \"chipmodelcases.h\"\n\n";
    for (std::size_t i = 0; i < count; ++i)
        text += fmt::format("void chipmodel_check_{}(void);\n", i);
    text += "\nconst chipmodel_case_t chipmodel_cases[] = {\n";
    for (std::size_t i = 0; i < count; ++i)
        text += fmt::format("    {{{}, chipmodel_check_{}}},\n", literal(cases[i].name), i);
    text += fmt::format("}};\nconst unsigned chipmodel_case_count = {}u;\n", count);
    return text;
}

// The exported linker script for the micro:bit: same sections, 16 KiB of RAM.
std::string microbitLinkerScript()
{
    std::string script(generator::linkerScriptSource());
    const std::string generic = "LENGTH = 128K";
    const auto at = script.find(generic);
    // An empty script tells the caller that the RAM size was not found; going on would link for
    // more RAM than the board has.
    if (at == std::string::npos)
        return {};
    return script.replace(at, generic.size(), "LENGTH = 16K");
}

} // namespace

// These names repeat the ones in toolchainOf and the emulator that runModelProgram starts; change
// them together.
std::vector<std::string> toolsOf(ModelTarget target)
{
    if (target == ModelTarget::Host)
        return {"cc", "objcopy"};
    return {"arm-none-eabi-gcc", "arm-none-eabi-objcopy", "qemu-system-arm"};
}

ModelProgram buildModelProgram(ModelTarget target, const std::vector<ModelCase>& cases, const fs::path& dir)
{
    const Toolchain tools = toolchainOf(target);
    // Whatever `dir` held is deleted, so it must belong to this build alone.
    fs::remove_all(dir);
    fs::create_directories(dir);

    // Each case: its project's sources, and one object exporting chipmodel_check_<i> only.
    std::vector<std::string> commands;
    std::string objects;
    std::vector<generator::ProjectFile> firstFiles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto files = projectFilesOf(cases[i].settings, generator::ProjectFormat::CMake);
        // The image takes a single startup file, and it comes from the first case's project.
        if (i == 0)
            firstFiles = files;
        const fs::path caseDir = dir / fmt::format("case{}", i);
        generator::test::writeProjectFiles(files, caseDir);
        const fs::path object = dir / fmt::format("case{}.o", i);
        const std::string entry = fmt::format("chipmodel_check_{}", i);
        // Every case defines the same driver functions, which would clash in one program. So -r
        // joins the driver and its checks into one object, and objcopy then makes every symbol
        // defined there local except the entry. Calls to the model stay unresolved until the final
        // link.
        commands.push_back(fmt::format(
            "{0} {1} -r -nostdlib -DCHIPMODEL_CHECK_ENTRY={2} {9} -I{3} -I{4} {5} {6} -o {7} && {8} "
            "--keep-global-symbol={2} {7}",
            tools.compiler, tools.flags, entry, quoted(kModelDir), quoted(caseDir / "Driver"),
            quoted(caseDir / "Driver/zr540.c"), quoted(kModelDir / "driverchecks.c"), quoted(object),
            tools.objcopy, cases[i].defines));
        // Each name brings its own leading space, so the link commands put the list directly after
        // the file before it.
        objects += " " + quoted(object);
    }
    std::string messages;
    // The commands run in batches, and a batch ends before the next begins: 7 commands start at 0,
    // 3 and 6, the last batch holding one.
    for (std::size_t first = 0; first < commands.size(); first += kParallelCompiles) {
        std::vector<std::future<std::pair<int, std::string>>> running;
        for (std::size_t i = first; i < std::min(commands.size(), first + kParallelCompiles); ++i)
            running.push_back(std::async(std::launch::async, runCommand, commands[i]));
        for (std::size_t i = 0; i < running.size(); ++i) {
            // get() waits for the command. Results are taken in starting order, so the messages
            // follow the order of the cases whichever compile ends first.
            const auto [status, output] = running[i].get();
            if (status != 0)
                messages += fmt::format("{}:\n{}\n", cases[first + i].name, output);
        }
    }
    // Failures are gathered first, so one build names every case that does not compile.
    if (!messages.empty())
        return {{}, messages};

    writeText(dir / "cases.c", casesTable(cases.size(), cases));
    std::string link;
    fs::path program;
    if (target == ModelTarget::Host) {
        program = dir / "chipmodel-run";
        link = fmt::format("{} {} -I{} {} {} {}{} -o {}", tools.compiler, tools.flags, quoted(kModelDir),
                           quoted(kModelDir / "chipmodel.c"), quoted(kModelDir / "hostrunner.c"),
                           quoted(dir / "cases.c"), objects, quoted(program));
    } else {
        program = dir / "chipmodel-run.elf";
        const std::string script = microbitLinkerScript();
        if (script.empty())
            return {{}, "the exported linker script no longer gives the RAM as LENGTH = 128K"};
        writeText(dir / "microbit.ld", script);
        writeText(dir / "startup_gcc.c", fileOf(firstFiles, generator::kGccStartupPath));
        // -nostdlib also leaves out the compiler's support library, so -lgcc brings it back; the
        // Cortex-M0 has no divide instruction and needs it for divisions. It stands after the
        // objects because the linker searches a library for what is still unresolved at that
        // point.
        link = fmt::format("{} {} -nostdlib -T {} -Wl,--gc-sections -I{} {} {} {} {}{} -lgcc -o {}",
                           tools.compiler, tools.flags, quoted(dir / "microbit.ld"), quoted(kModelDir),
                           quoted(kModelDir / "chipmodel.c"), quoted(kModelDir / "armrunner.c"),
                           quoted(dir / "startup_gcc.c"), quoted(dir / "cases.c"), objects, quoted(program));
    }
    const auto [status, output] = runCommand(link);
    if (status != 0)
        return {{}, "linking the model program:\n" + output};
    return {program, {}};
}

// No driver is linked here, so modelrules.c has to supply the case table that hostrunner.c walks
// through.
ModelProgram buildModelRulesProgram(const fs::path& dir)
{
    const Toolchain tools = toolchainOf(ModelTarget::Host);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path program = dir / "chipmodel-rules";
    const auto [status, output] = runCommand(fmt::format(
        "{} {} -I{} {} {} {} -o {}", tools.compiler, tools.flags, quoted(kModelDir), quoted(kModelDir / "chipmodel.c"),
        quoted(kModelDir / "hostrunner.c"), quoted(kModelDir / "modelrules.c"), quoted(program)));
    if (status != 0)
        return {{}, output};
    return {program, {}};
}

// Links the project's own main and port files in place of the model and its runner, so it shows
// whether the export builds by itself. The command changes into `dir` first, which is why its
// paths are relative.
ModelProgram buildExportedDemo(const generator::RadioSettings& settings, const fs::path& dir)
{
    const Toolchain tools = toolchainOf(ModelTarget::CortexM0);
    fs::remove_all(dir);
    generator::test::writeProjectFiles(projectFilesOf(settings, generator::ProjectFormat::CMake), dir);
    writeText(dir / "microbit.ld", microbitLinkerScript());
    const fs::path program = dir / "demo.elf";
    const auto [status, output] = runCommand(fmt::format(
        "cd {} && {} {} -nostdlib -T microbit.ld -IDriver User/main.c User/startup_gcc.c User/zr540_port.c "
        "Driver/zr540.c -lgcc -o demo.elf",
        quoted(dir), tools.compiler, tools.flags));
    if (status != 0)
        return {{}, output};
    return {program, {}};
}

ModelRun runModelProgram(ModelTarget target, const fs::path& program, int seconds)
{
    // timeout(1) ends a run that hangs, and kills it when it does not end then.
    std::string command = fmt::format("timeout -k 5 {} ", seconds);
    // With -serial none and no monitor, semihosting is the channel by which the emulated program's
    // text reaches the output.
    if (target == ModelTarget::Host)
        command += quoted(program);
    else
        command += "qemu-system-arm -M microbit -nographic -monitor none -serial none "
                   "-semihosting-config enable=on,target=native -kernel "
                   + quoted(program);
    const auto [status, output] = runCommand(command);
    ModelRun run;
    run.exitCode = status;
    run.output = output;
    // timeout exits with 124 when the time ran out, and 137 is 128 + 9, a run ended by SIGKILL
    // after the further 5 seconds.
    if (run.exitCode == 124 || run.exitCode == 137)
        run.output += fmt::format("\nno answer within {} s: the run was stopped", seconds);
    return run;
}

// Lines are returned whole and in the order printed, prefix and reason included.
std::vector<std::string> ModelRun::failures() const
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("FAIL "))
            lines.push_back(line);
    }
    return lines;
}

// Compare the count with the number of cases: a run that broke off early prints neither PASS nor
// FAIL for the rest.
int ModelRun::passes() const
{
    int count = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        count += line.starts_with("PASS ") ? 1 : 0;
    return count;
}

std::map<std::string, std::string> ModelRun::dumps() const
{
    // Dump lines are collected until a PASS or FAIL line names their case, and the collection then
    // starts afresh. Lines after the last verdict are dropped, and of two cases with the same name
    // the later one stays.
    std::map<std::string, std::string> dumps;
    std::string lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("ZR540 ")) {
            lines += line + '\n';
        } else if (line.starts_with("PASS ") || line.starts_with("FAIL ")) {
            // Both prefixes are five characters long.
            const std::string rest = line.substr(5);
            // A FAIL line carries a reason after the name: "FAIL tx: STATUS is 0x20" gives the key
            // tx. A case name must therefore not contain a colon followed by a space.
            dumps[line.starts_with("PASS ") ? rest : rest.substr(0, rest.find(": "))] = lines;
            lines.clear();
        }
    }
    return dumps;
}

} // namespace zr::chipmodel::test
