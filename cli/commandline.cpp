/*
 * Turns the arguments into a call of one subcommand and its outcome into an exit code. runCommands
 * declares the options, parses and cross-checks them, then calls the run function of the chosen
 * subcommand; runCommandLine wraps it and turns what it throws into one line and kFailed. The
 * options write into local variables that several subcommands share, which works because a run
 * accepts exactly one subcommand. Parse errors and failed cross-checks end as kUsage before any
 * command starts.
 */
#include "cli/commandline.h"

#include "cli/commands.h"
#include "cli/dumpcommands.h"
#include "cli/exitstatus.h"
#include "cli/headercommands.h"
#include "cli/presetchoice.h"
#include "cli/serviceclient.h"
#include "base/utf8.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <zr/version.h>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace zr::cli {

namespace {

constexpr const char* kServiceHelp =
    "Generate at this generation service (base URL, e.g. http://127.0.0.1:8081/zr540/) instead of in-process";

constexpr const char* kTokenFileHelp =
    "Send the token this file holds to the --service as 'Authorization: Bearer TOKEN'";

// The numbers are plain text: a change to the exit codes the functions return has to be repeated
// here.
constexpr const char* kFooter =
    "Exit codes: 0 done; 1 the input is invalid (the problems go to stderr); 2 usage;\n"
    "3 the service, a write or zr540 itself failed (one line on stderr);\n"
    "4 diff --exit-code found differences.\n"
    "Outputs: - is standard output; a file (through a link, the file it names) and a project\n"
    "folder are written whole or not at all; a device, a pipe or a socket is written directly.";

// Every failure the commands do not turn into a message of their own ends here, as one line.
int unexpectedFailure(std::ostream& err, std::string_view what)
{
    // Cleaning the text allocates and may throw again, so the fallback below prints a fixed
    // message. Line breaks become spaces to keep the promise of one line: "a\nb" is shown as "a
    // b".
    try {
        std::string line = zr::toValidUtf8(what);
        std::ranges::replace(line, '\n', ' ');
        err << "zr540: unexpected failure: " << line << '\n';
    } catch (...) {
        err << "zr540: unexpected failure\n";
    }
    return kFailed;
}

int runCommands(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    CLI::App app("Generates the ZR540 register header and Keil project from *.zr540 configuration files, "
                 "checks and compares them.",
                 "zr540");
    // CLI11 reports --version and --help by throwing from parse, so both arrive in the ParseError
    // handler below, with code 0.
    app.set_version_flag("--version", fmt::format("zr540 {}", kVersion), "Print the version and exit");
    // Exactly one subcommand; the final return of this function relies on it.
    app.require_subcommand(1);
    app.footer(kFooter);

    // The options below keep references to these variables, so they must live until parse has run.
    // A variable left empty means that its option was not given.
    std::string preset, output, file, folder, zip, serviceUrl, tokenFile, other;
    std::string format = "keil";
    std::vector<std::string> files;
    bool json = false;

    auto* newCommand = app.add_subcommand("new", "Write a configuration file from one of the six presets");
    // No check is attached to the value: an unknown preset passes the parser and is turned down by
    // presetIndexOf in runNew, with the exit code that failure carries.
    newCommand->add_option("--preset", preset,
                           fmt::format("Row number 1 to 6, or name: {}", fmt::join(presetNames(), ", ")))
        ->required()
        ->type_name("N|NAME");
    newCommand->add_option("-o,--output", output, "The configuration file to write; - for standard output")
        ->required()
        ->type_name("FILE");

    auto* headerCommand = app.add_subcommand("header", "Write the register header easy_reg.h of a configuration");
    headerCommand->add_option("FILE", file, "The configuration file (*.zr540)")->required()->type_name("");
    headerCommand->add_option("-o,--output", output, "Write the header to OUT instead of standard output")
        ->type_name("OUT");
    auto* headerService = headerCommand->add_option("--service", serviceUrl, kServiceHelp)->type_name("URL");
    // needs() makes --token-file without --service a usage error, as a token has no receiver when
    // the header is generated in-process.
    headerCommand->add_option("--token-file", tokenFile, kTokenFileHelp)->type_name("FILE")->needs(headerService);

    auto* projectCommand = app.add_subcommand("project", "Write the Keil or CMake project of a configuration");
    projectCommand->add_option("FILE", file, "The configuration file (*.zr540)")->required()->type_name("");
    auto* folderOption = projectCommand->add_option(
        "-o,--output", folder, "Unpack the project's files into DIR; files of DIR the project does not write stay");
    folderOption->type_name("DIR");
    auto* zipOption =
        projectCommand->add_option("--zip", zip, "Write the project's ZIP archive instead; - for standard output");
    zipOption->type_name("OUT");
    // This rules out both outputs at once; that at least one is given can only be checked after
    // parsing.
    zipOption->excludes(folderOption);
    // capture_default_str puts the variable's present value into the help, so `format` must hold
    // its default before this point.
    projectCommand
        ->add_option("--format", format,
                     "keil: the uVision 5 project (the default); cmake: a CMake project for arm-none-eabi-gcc")
        ->check(CLI::IsMember({"keil", "cmake"}))
        ->capture_default_str()
        ->type_name("FORMAT");
    auto* projectService = projectCommand->add_option("--service", serviceUrl, kServiceHelp)->type_name("URL");
    projectCommand->add_option("--token-file", tokenFile, kTokenFileHelp)->type_name("FILE")->needs(projectService);

    auto* checkCommand = app.add_subcommand(
        "check", "Check configuration files as the tool opens them and as the service takes them; "
                 "each problem is printed as 'file: field: reason'");
    checkCommand->add_option("FILE", files, "The configuration files (*.zr540)")->required()->type_name("");
    std::string header;
    checkCommand->add_option("--header", header,
                             "Also compare the register values of this header with those FILE writes; exit 1 "
                             "naming each register that differs (comments and white space do not count)")
        ->type_name("HEADER");
    std::string dump;
    // excludes() looks the other option up by name, so --header has to be added to this subcommand
    // before --dump.
    checkCommand->add_option("--dump", dump,
                             "Also compare the registers of this dump off the board (zr540_dump's lines, the "
                             "Registers tab's copy, address and value pairs or a hex table) with those FILE writes; "
                             "exit 1 naming each bit field that differs")
        ->type_name("DUMP")
        ->excludes("--header");

    auto* importCommand = app.add_subcommand(
        "import", "Read a register header (easy_reg.h, also one edited by hand) back into a configuration file");
    // Not marked required, because --dump can take its place; the check after parsing asks for
    // exactly one of the two. The explain subcommand does the same.
    importCommand->add_option("HEADER", file, "The register header")->type_name("");
    importCommand->add_option("--dump", dump, "Read a register dump off the board instead of a header")
        ->type_name("DUMP");
    importCommand->add_option("-o,--output", output, "The configuration file to write; - for standard output")
        ->required()
        ->type_name("FILE");

    auto* diffCommand = app.add_subcommand(
        "diff", "Compare two configurations field by field, with the header registers and bit fields each difference "
                "changes");
    diffCommand->add_option("A", file, "The first configuration file")->required()->type_name("");
    diffCommand->add_option("B", other, "The second configuration file")->required()->type_name("");
    diffCommand->add_flag("--json", json, "Print the differences as JSON");
    bool exitCode = false;
    // Without this flag a diff that finds differences still ends with 0, so scripts have to ask
    // for the distinction.
    diffCommand->add_flag("--exit-code", exitCode, "Exit with 4 when the two configurations differ, 0 when not");

    auto* explainCommand = app.add_subcommand(
        "explain", "Show every register of a configuration with its bit fields decoded and what the settings "
                   "mean on air");
    explainCommand->add_option("FILE", file, "The configuration file (*.zr540)")->type_name("");
    explainCommand->add_option("--dump", dump, "Decode a register dump off the board instead of a configuration")
        ->type_name("DUMP");
    explainCommand->add_flag("--json", json, "Print the registers and figures as JSON");

    // The cross-checks stand in the same try block as parse, so their ValidationErrors, which are
    // ParseErrors too, get the same output and exit code as a mistyped option.
    try {
        // CLI11's parse for a vector of strings takes the arguments last to first: "header
        // a.zr540" is handed over as {"a.zr540", "header"}.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
        if (*projectCommand && folder.empty() && zip.empty())
            throw CLI::ValidationError("project", "give -o DIR or --zip OUT");
        // Elsewhere "-" means standard output; here it would be taken as the name of a folder.
        if (*projectCommand && folder == "-")
            throw CLI::ValidationError("project", "-o names a folder, not standard output; give --zip - for the "
                                                  "archive on standard output");
        // FILE accepts several names for a plain check, but a comparison needs one partner. The
        // dispatch below takes files.front() and depends on this test and the next.
        if (*checkCommand && !header.empty() && files.size() != 1)
            throw CLI::ValidationError("check", "--header compares one configuration file with its header");
        if (*checkCommand && !dump.empty() && files.size() != 1)
            throw CLI::ValidationError("check", "--dump compares one configuration file with the board's registers");
        for (auto* command : {importCommand, explainCommand}) {
            // The two sides are equal when both are missing (true == true) or both are given
            // (false == false); exactly one given makes them differ and passes.
            if (*command && file.empty() == dump.empty())
                throw CLI::ValidationError(command->get_name(), file.empty() ? "give a file or --dump DUMP"
                                                                             : "give a file or --dump DUMP, not both");
        }
    } catch (const CLI::ParseError& error) {
        // exit prints the help, the version or the error and returns CLI11's own code. Zero means
        // a request such as --help was met; every other value is folded into kUsage, so CLI11's
        // numbers do not leak out.
        const int code = app.exit(error, out, err);
        return code == 0 ? kDone : kUsage;
    }

    Console console {out, err};
    // Done before the dispatch, since the run functions receive the service's URL but no token
    // file. The name is empty when the option was not given.
    sendTokenFrom(tokenFile);
    if (*newCommand)
        return runNew(console, preset, output);
    if (*headerCommand)
        return runHeader(console, file, output, serviceUrl);
    if (*projectCommand)
        return runProject(console, file, folder, zip, serviceUrl, format);
    // The --header and --dump variants must be tested before the plain check, import and explain
    // further down, which match the same subcommands and would ignore the extra option.
    if (*checkCommand && !header.empty())
        return runCheckHeader(console, files.front(), header);
    if (*checkCommand && !dump.empty())
        return runCheckDump(console, files.front(), dump);
    if (*importCommand && !dump.empty())
        return runImportDump(console, dump, output);
    if (*explainCommand && !dump.empty())
        return runExplainDump(console, dump, json);
    if (*checkCommand)
        return runCheck(console, files);
    if (*importCommand)
        return runImport(console, file, output);
    if (*explainCommand)
        return runExplain(console, file, json);
    // Only diff is left: the parser demanded one subcommand and the other six have returned above.
    return runDiff(console, file, other, json, exitCode);
}

} // namespace

int runCommandLine(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    // The bad_alloc handler has to come before the one for std::exception, its base class, which
    // would otherwise catch it and build a string while memory is short. Errors in the option
    // declarations also end here, as they are thrown outside the try block for parsing.
    try {
        return runCommands(args, out, err);
    } catch (const std::bad_alloc&) {
        // Nothing here allocates: the message must get out when memory has run out.
        err << "zr540: out of memory\n";
        return kFailed;
    } catch (const std::exception& error) {
        return unexpectedFailure(err, error.what());
    } catch (...) {
        return unexpectedFailure(err, "an unknown exception");
    }
}

} // namespace zr::cli

