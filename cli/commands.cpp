#include "commands.h"

#include "atomicfile.h"
#include "configdiff.h"
#include "configfile.h"
#include "exitstatus.h"
#include "generation.h"
#include "generationrequest.h"
#include "presetchoice.h"
#include "unziparchive.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zr::cli {

namespace {

namespace fs = std::filesystem;

int reported(Console& console, const Failure& failure)
{
    console.err << failure.message << '\n';
    return failure.code;
}

Outcome<std::string> readBytes(const std::string& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return fail(kInvalidInput, fmt::format("{}: is a folder, not a configuration file", path));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(kInvalidInput, fmt::format("{}: cannot open the file: {}", path, std::strerror(errno)));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return fail(kInvalidInput, fmt::format("{}: cannot read the file", path));
    return bytes.str();
}

// A configuration file read as the desktop tool opens it; keys it does not know are
// reported on stderr and left out.
Outcome<config::ConfigDocument> openConfigFile(Console& console, const std::string& path)
{
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    auto opened = config::readConfigFile(*bytes, path);
    if (!opened)
        return fail(kInvalidInput, opened.error().text());
    if (!opened->warnings.empty())
        console.err << config::problemLines(path, opened->warnings) << '\n';
    return std::move(opened->document);
}

// The file's configuration as the service answers it.
Outcome<std::string> generated(Console& console, Product product, const std::string& file,
                               const std::string& serviceUrl)
{
    const auto document = openConfigFile(console, file);
    if (!document)
        return std::unexpected(document.error());
    return generate(product, config::generationRequestOf(*document), serviceUrl, file);
}

// Unpacks the project into `folder` with the desktop tool's own extraction: the archive is
// written into the folder, unpacked there and deleted.
Outcome<void> unpackInto(Console& console, const fs::path& folder, const std::string& archive)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return fail(kFailed, fmt::format("{}: cannot make the folder: {}", folder.string(), error.message()));
    const fs::path zip = folder / fmt::format(".zr540-project-{}.zip", ::getpid());
    if (auto written = writeFileAtomically(zip, archive); !written)
        return written;
    std::ostringstream progress;
    const auto unpacked = host::unzipArchive(zip.string(), folder.string(), progress, console.err);
    if (!unpacked) {
        fs::remove(zip, error);
        return fail(kFailed, fmt::format("{}: cannot unpack the project: {}", folder.string(), unpacked.error()));
    }
    return {};
}

} // namespace

int runNew(Console& console, const std::string& preset, const std::string& output)
{
    const auto index = presetIndexOf(preset);
    if (!index)
        return reported(console, index.error());
    if (auto written = writeFileAtomically(output, config::writeConfigFile(presetDocument(*index))); !written)
        return reported(console, written.error());
    return kDone;
}

int runHeader(Console& console, const std::string& file, const std::string& output, const std::string& serviceUrl)
{
    const auto header = generated(console, Product::Header, file, serviceUrl);
    if (!header)
        return reported(console, header.error());
    if (output.empty()) {
        console.out << *header << std::flush;
        return console.out ? kDone : reported(console, {kFailed, "standard output: cannot write"});
    }
    if (auto written = writeFileAtomically(output, *header); !written)
        return reported(console, written.error());
    return kDone;
}

int runProject(Console& console, const std::string& file, const std::string& folder, const std::string& zip,
               const std::string& serviceUrl)
{
    const auto archive = generated(console, Product::ProjectArchive, file, serviceUrl);
    if (!archive)
        return reported(console, archive.error());
    const auto written = zip.empty() ? unpackInto(console, folder, *archive) : writeFileAtomically(zip, *archive);
    return written ? kDone : reported(console, written.error());
}

int runCheck(Console& console, const std::vector<std::string>& files)
{
    int code = kDone;
    for (const std::string& file : files) {
        const auto document = openConfigFile(console, file);
        const std::string problems =
            document ? requestProblems(config::generationRequestOf(*document), file) : document.error().message;
        if (!problems.empty()) {
            console.err << problems << '\n';
            code = kInvalidInput;
        }
    }
    return code;
}

int runDiff(Console& console, const std::string& a, const std::string& b, bool json)
{
    const auto documentA = openConfigFile(console, a);
    if (!documentA)
        return reported(console, documentA.error());
    const auto documentB = openConfigFile(console, b);
    if (!documentB)
        return reported(console, documentB.error());
    for (const auto& [file, document] : {std::pair(a, &*documentA), std::pair(b, &*documentB)}) {
        if (const auto problems = requestProblems(config::generationRequestOf(*document), file); !problems.empty())
            return reported(console, {kInvalidInput, problems});
    }
    const auto differences = compareDocuments(*documentA, *documentB);
    if (!differences)
        return reported(console, differences.error());
    if (json)
        console.out << differencesJson(a, b, *differences).dump(2) << '\n';
    else
        console.out << differencesText(*differences);
    return kDone;
}

} // namespace zr::cli
