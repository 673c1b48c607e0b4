/*
 * Turns a request body into a header or a packed project, either by posting it to a service or by
 * parsing and generating it in this process. The in-process way parses before it looks at the
 * product, so a refused request fails alike for every product. Refused input is kInvalidInput with
 * the file's name in front; a project that cannot be packed is kFailed.
 */
#include "cli/generation.h"

#include "generator/headerwriter.h"
#include "generator/projectarchive.h"
#include "generator/requestparser.h"
#include "cli/serviceclient.h"

#include <fmt/format.h>

namespace zr::cli {

namespace {

// The parser's lines are "field: problem"; each gets the file's name in front.
std::string prefixedLines(std::string_view lines, std::string_view fileName)
{
    std::string text;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos)
            end = lines.size();
        // Empty lines are dropped and no newline is left at the end: for a.zr540, "x: bad\n\ny:
        // low\n" becomes "a.zr540: x: bad\na.zr540: y: low".
        if (end > start) {
            if (!text.empty())
                text += '\n';
            text += fmt::format("{}: {}", fileName, lines.substr(start, end - start));
        }
        start = end + 1;
    }
    return text;
}

const char* endpointOf(Product product)
{
    switch (product) {
    case Product::Header:
        return kQueryHeaderFile;
    case Product::ProjectArchive:
        return kDownloadKeilProject;
    case Product::CMakeProjectArchive:
        return kDownloadCMakeProject;
    }
    // Only a value outside the enumerators gets here. Without a default label, compilers can warn
    // when a new product has no case.
    return kQueryHeaderFile;
}

} // namespace

std::string requestProblems(const std::string& request, std::string_view fileName)
{
    const auto settings = generator::parseGenerationRequest(request);
    return settings ? std::string() : prefixedLines(settings.error(), fileName);
}

Outcome<std::string> generate(Product product, const std::string& request, std::string_view serviceUrl,
                              std::string_view fileName)
{
    if (!serviceUrl.empty()) {
        const auto answer = postToService(serviceUrl, endpointOf(product), request);
        // Only a refusal of the input is given the file's name; other failures pass through as
        // postToService worded them.
        if (!answer && answer.error().code == kInvalidInput)
            return fail(kInvalidInput, fmt::format("{}: {}", fileName, answer.error().message));
        return answer;
    }
    const auto settings = generator::parseGenerationRequest(request);
    if (!settings)
        return fail(kInvalidInput, prefixedLines(settings.error(), fileName));
    if (product == Product::Header)
        return generator::writeHeader(*settings);
    const auto archive = generator::projectArchiveOf(*settings, product == Product::CMakeProjectArchive
                                                                    ? generator::ProjectFormat::CMake
                                                                    : generator::ProjectFormat::Keil);
    if (!archive)
        return fail(kFailed, fmt::format("{}: cannot pack the project: {}", fileName, archive.error()));
    return *archive;
}

} // namespace zr::cli
