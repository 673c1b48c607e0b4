/*
 * Splits a base address into origin and path, sends one blocking POST and turns the outcome into a
 * value or a failure. The exit status tells the cases apart: kUsage for a malformed address,
 * kInvalidInput for HTTP 400, kFailed for the rest.
 */
#include "cli/serviceclient.h"

#include <fmt/format.h>
#include <httplib.h>

#include <regex>

namespace zr::cli {

namespace {

// Long enough for a service that builds a whole project, short enough that a CI job with a
// hung service ends.
constexpr int kConnectSeconds = 10;
constexpr int kExchangeSeconds = 300;

struct ServiceUrl {
    std::string origin; // scheme, host and port
    std::string path;   // ends where the endpoint's name follows
};

Outcome<ServiceUrl> splitUrl(std::string_view url)
{
    // Only plain http matches, in either letter case, and a query, a fragment or white space is
    // refused. For a base that ends in :8081/zr540/ group 1 stops after the port and group 2 is
    // /zr540/.
    static const std::regex pattern(R"(^(http://[^/?#\s]+)(/[^?#\s]*)?$)", std::regex::icase);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(url.begin(), url.end(), match, pattern))
        return fail(kUsage, fmt::format("--service: {} is not a service address like "
                                        "http://127.0.0.1:8081/zr540/", url));
    return ServiceUrl {match[1].str(), match[2].matched ? match[2].str() : std::string("/")};
}

} // namespace

Outcome<std::string> postToService(std::string_view baseUrl, std::string_view endpoint, const std::string& request)
{
    const auto url = splitUrl(baseUrl);
    if (!url)
        return std::unexpected(url.error());
    httplib::Client client(url->origin);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kExchangeSeconds, 0);
    client.set_write_timeout(kExchangeSeconds, 0);
    // Plain concatenation: a base path of /zr540/ needs its final slash, as /zr540 would run into
    // the endpoint's name.
    const std::string path = url->path + std::string(endpoint);
    const auto answer = client.Post(path, request, "application/json");
    const std::string where = fmt::format("{}{}", baseUrl, endpoint);
    if (!answer)
        return fail(kFailed, fmt::format("{}: no answer from the service ({} error)", where, httplib::to_string(answer.error())));
    if (answer->status == 400)
        return fail(kInvalidInput, fmt::format("{}: the service refused the configuration:\n{}", where,
                                               answer->body));
    // The client does not follow redirects by default, so a 3xx status ends here too.
    if (answer->status != 200)
        return fail(kFailed, fmt::format("{}: the service answered HTTP {}", where, answer->status));
    return answer->body;
}

} // namespace zr::cli
