/*
 * Carries out the subcommands that work on configuration files, from reading the input to the exit
 * code. A file passes through readBytes and openConfigFile into a ConfigDocument, from which a
 * generation request is made to produce, check or explain output. Steps that can fail return an
 * Outcome holding a message and a code; the run functions hand such a failure to reported, which
 * prints it and gives back the code to exit with. Results go to console.out or a named target,
 * problems and notes to console.err.
 */
#include "cli/commands.h"

#include "cli/configdiff.h"
#include "config/configfile.h"
#include "config/editormodel.h"
#include "cli/exitstatus.h"
#include "cli/explain.h"
#include "cli/fileinput.h"
#include "cli/filesteps.h"
#include "cli/generation.h"
#include "config/generationrequest.h"
#include "cli/modenotes.h"
#include "cli/namedoutput.h"
#include "cli/presetchoice.h"
#include "cli/projectfolder.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zr::cli {

namespace {

namespace fs = std::filesystem;

int reported(Console& console, const Failure& failure)
{
    console.err << failure.message << '\n';
    return failure.code;
}

// A file's name as messages and JSON show it: bytes that are not UTF-8 become U+FFFD.
std::string shownName(const std::string& path)
{
    return zr::toValidUtf8(path);
}

} // namespace

// Returns at most maxBytes + 1 bytes and does not fail on a longer file: the one extra byte lets
// the caller see that the limit was passed. With a limit of 10, a file of 50 bytes yields 11.
Outcome<std::string> readBytes(const std::string& path, std::size_t maxBytes)
{
    const fs::path file = pathFromUtf8(path);
    std::error_code error;
    // Tested before opening, because on POSIX systems a folder can open like a file and fail only
    // when read. The error_code overload keeps a missing path from throwing; opening it then gives
    // the message.
    if (fs::is_directory(file, error))
        return fail(kInvalidInput, fmt::format("{}: is a folder, not a configuration file", shownName(path)));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(kInvalidInput,
                    fmt::format("{}: cannot open the file: {}", shownName(path), std::strerror(errno)));
    // The room for a regular file's size is taken at once, up to the limit; a device or a
    // pipe has no size and grows chunk by chunk until the limit or its end.
    const std::size_t wanted = maxBytes + 1;
    std::string bytes;
    const auto size = fs::file_size(file, error);
    // The minimum is taken in uintmax_t, before the cast, so a huge size cannot be cut short where
    // size_t is narrower.
    if (!error)
        bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, wanted)));
    char chunk[65536];
    while (bytes.size() < wanted) {
        const auto room = static_cast<std::streamsize>(std::min(sizeof chunk, wanted - bytes.size()));
        // A read that meets the end fails even though it delivered bytes, so only an empty one
        // ends the loop. A file of 70000 bytes, within the limit, comes as 65536, then 4464, then
        // 0.
        if (!in.read(chunk, room) && in.gcount() == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets only eofbit and failbit; badbit marks a real read error.
    if (in.bad())
        return fail(kInvalidInput, fmt::format("{}: cannot read the file", shownName(path)));
    return bytes;
}

// A configuration file read as the desktop tool opens it; keys it does not know are
// reported on stderr and left out.
Outcome<config::ConfigDocument> openConfigFile(Console& console, const std::string& path)
{
    const auto bytes = readBytes(path, config::kMaxConfigFileBytes);
    if (!bytes)
        return std::unexpected(bytes.error());
    auto opened = config::readConfigFile(*bytes, shownName(path));
    if (!opened)
        return fail(kInvalidInput, opened.error().text());
    // Warnings are printed but do not fail the call, so they leave the exit code alone.
    if (!opened->warnings.empty())
        console.err << config::problemLines(shownName(path), opened->warnings) << '\n';
    return std::move(opened->document);
}

namespace {

// The file's configuration as the service answers it.
Outcome<std::string> generated(Console& console, Product product, const std::string& file,
                               const std::string& serviceUrl)
{
    const auto document = openConfigFile(console, file);
    if (!document)
        return std::unexpected(document.error());
    return generate(product, config::generationRequestOf(*document), serviceUrl, shownName(file));
}

} // namespace

int runNew(Console& console, const std::string& preset, const std::string& output)
{
    const auto index = presetIndexOf(preset);
    if (!index)
        return reported(console, index.error());
    if (auto written = writeNamedOutput(output, config::writeConfigFile(config::presetDocument(*index)), console.out);
        !written)
        return reported(console, written.error());
    return kDone;
}

int runHeader(Console& console, const std::string& file, const std::string& output, const std::string& serviceUrl)
{
    const auto header = generated(console, Product::Header, file, serviceUrl);
    if (!header)
        return reported(console, header.error());
    // Reached only once the header exists, so a failed generation never touches the target.
    if (auto written = writeNamedOutput(output.empty() ? "-" : output, *header, console.out); !written)
        return reported(console, written.error());
    return kDone;
}

int runProject(Console& console, const std::string& file, const std::string& folder, const std::string& zip,
               const std::string& serviceUrl, const std::string& format)
{
    // Anything but "cmake" selects the Keil project; the command line admits just the two names.
    const Product product = format == "cmake" ? Product::CMakeProjectArchive : Product::ProjectArchive;
    const auto archive = generated(console, product, file, serviceUrl);
    if (!archive)
        return reported(console, archive.error());
    // An empty `zip` stands for the folder output, so the caller must have made sure that one of
    // the two is given.
    const auto written =
        zip.empty() ? writeProjectFolder(pathFromUtf8(folder), *archive) : writeNamedOutput(zip, *archive, console.out);
    return written ? kDone : reported(console, written.error());
}

// Goes through all files instead of stopping at the first bad one; once set, kInvalidInput stays,
// even if later files pass.
int runCheck(Console& console, const std::vector<std::string>& files)
{
    int code = kDone;
    for (const std::string& file : files) {
        const auto document = openConfigFile(console, file);
        // For a file that cannot be opened, the failure's message takes the place of the request's
        // problems.
        const std::string problems =
            document ? requestProblems(config::generationRequestOf(*document), shownName(file))
                     : document.error().message;
        if (!problems.empty()) {
            console.err << problems << '\n';
            code = kInvalidInput;
        }
        // Notes are printed even for a document with problems and do not change the code.
        if (document)
            console.err << modeNoteLines(*document, shownName(file));
    }
    return code;
}

int runDiff(Console& console, const std::string& a, const std::string& b, bool json, bool exitCode)
{
    const auto documentA = openConfigFile(console, a);
    if (!documentA)
        return reported(console, documentA.error());
    const auto documentB = openConfigFile(console, b);
    if (!documentB)
        return reported(console, documentB.error());
    // Both requests are checked before comparing, so that a problem is reported with its file's
    // name; compareDocuments adds none to its errors. The pairs hold pointers to avoid copying the
    // documents.
    for (const auto& [file, document] : {std::pair(a, &*documentA), std::pair(b, &*documentB)}) {
        if (const auto problems = requestProblems(config::generationRequestOf(*document), shownName(file));
            !problems.empty())
            return reported(console, {kInvalidInput, problems});
    }
    const auto differences = compareDocuments(*documentA, *documentB);
    if (!differences)
        return reported(console, differences.error());
    if (json)
        console.out << differencesJson(shownName(a), shownName(b), *differences).dump(2) << '\n';
    else
        console.out << differencesText(*differences);
    return exitCode && !differences->empty() ? kDiffers : kDone;
}

int runExplain(Console& console, const std::string& file, bool json)
{
    const auto document = openConfigFile(console, file);
    if (!document)
        return reported(console, document.error());
    if (json) {
        const auto explained = explainJson(*document);
        // The failed result is not asked for a reason: requestProblems works the request through
        // again to get lines that name the file. The text branch below does the same.
        if (!explained)
            return reported(console, {kInvalidInput, requestProblems(config::generationRequestOf(*document),
                                                                     shownName(file))});
        console.out << explained->dump(2) << '\n';
        return kDone;
    }
    const auto explained = explainText(*document);
    if (!explained)
        return reported(console, {kInvalidInput, requestProblems(config::generationRequestOf(*document),
                                                                 shownName(file))});
    console.out << *explained;
    return kDone;
}

} // namespace zr::cli
