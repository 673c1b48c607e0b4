/*
 * Posts one JSON request to a generation service and turns the outcome into the answer's body or a
 * failure with an exit status. postToService splits the address and reads the token before it
 * makes a client, so a bad address or token file ends as a usage failure with nothing sent. The
 * token file's path is the one state kept between calls, so sendTokenFrom must run before the post
 * that needs the token.
 */
#include "cli/serviceclient.h"

#include "base/bearertoken.h"
#include "cli/fileinput.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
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

// Returned by reference so that sendTokenFrom can assign it. While it is empty, requests go out
// without a token.
std::string& tokenFileOfRun()
{
    static std::string path;
    return path;
}

Outcome<ServiceUrl> splitUrl(std::string_view url)
{
    // Group 1 is the origin, group 2 the optional path. A '?' or '#' is refused because the
    // endpoint's name is appended to the end of the path.
    static const std::regex pattern(R"(^(https?://[^/?#\s]+)(/[^?#\s]*)?$)", std::regex::icase);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(url.begin(), url.end(), match, pattern))
        return fail(kUsage, fmt::format("--service: {} is not a service address like "
                                        "http://127.0.0.1:8081/zr540/ or https://team-server/zr540/", url));
    std::string origin = match[1].str();
    // The scheme in lower case, as the HTTP library looks for it.
    std::transform(origin.begin(), origin.begin() + static_cast<std::ptrdiff_t>(origin.find(':')), origin.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
    // Tested after the scheme is lowered, so "HTTPS:" is caught as well.
    if (origin.starts_with("https:"))
        return fail(kUsage, fmt::format("--service: {}: this build of zr540 has no TLS (it was built without "
                                        "OpenSSL), so it cannot reach an https:// service; use an http:// address",
                                        url));
#endif
    // A path is kept as given, with no slash added at its end; an address without one gets "/".
    return ServiceUrl {std::move(origin), match[2].matched ? match[2].str() : std::string("/")};
}

// The token of the run's token file; nothing when there is none.
Outcome<std::string> tokenOfRun()
{
    const std::string& path = tokenFileOfRun();
    if (path.empty())
        return std::string();
    // As the service reads its own token file.
    const auto bytes = readBytes(path, kMaxTokenFileBytes);
    if (!bytes)
        return fail(kUsage, fmt::format("--token-file: {}", bytes.error().message));
    if (bytes->size() > kMaxTokenFileBytes)
        return fail(kUsage, fmt::format("--token-file: {}: larger than {} bytes", path, kMaxTokenFileBytes));
    auto token = tokenOfText(*bytes);
    if (!token)
        return fail(kUsage, fmt::format("--token-file: {}: {}", path, token.error()));
    return std::move(*token);
}

} // namespace

// Keeps the path alone; a file that cannot be read shows up as a usage failure at the post.
void sendTokenFrom(std::string tokenFile)
{
    tokenFileOfRun() = std::move(tokenFile);
}

Outcome<std::string> postToService(std::string_view baseUrl, std::string_view endpoint, const std::string& request)
{
    const auto url = splitUrl(baseUrl);
    if (!url)
        return std::unexpected(url.error());
    const auto token = tokenOfRun();
    if (!token)
        return std::unexpected(token.error());
    httplib::Client client(url->origin);
    client.set_connection_timeout(kConnectSeconds, 0);
    // The read and write limits bound each wait on the socket, not the exchange as a whole.
    client.set_read_timeout(kExchangeSeconds, 0);
    client.set_write_timeout(kExchangeSeconds, 0);
    const std::string path = url->path + std::string(endpoint);
    httplib::Headers headers;
    // Without a token the header is left out altogether, not sent with an empty value.
    if (!token->empty())
        headers.emplace("Authorization", "Bearer " + *token);
    const auto answer = client.Post(path, headers, request, "application/json");
    const std::string where = fmt::format("{}{}", baseUrl, endpoint);
    // Tested before the general case below, which would report it by its bare error name.
    if (!answer && answer.error() == httplib::Error::SSLServerVerification)
        return fail(kFailed, fmt::format("{}: no answer from the service (its TLS certificate is not one this "
                                         "system trusts, or names another host; SSL_CERT_FILE names a CA file "
                                         "to trust)",
                                         where));
    if (!answer)
        return fail(kFailed, fmt::format("{}: no answer from the service ({} error)", where, httplib::to_string(answer.error())));
    // The body goes into the message because it carries the service's reasons.
    if (answer->status == 400)
        return fail(kInvalidInput, fmt::format("{}: the service refused the configuration:\n{}", where,
                                               answer->body));
    if (answer->status == 401)
        return fail(kFailed, fmt::format("{}: the service refused the request: {}", where,
                                         tokenFileOfRun().empty() ? "it requires a token (--token-file FILE)"
                                                                  : "it does not take the token of --token-file"));
    // The client does not follow redirects by default, so a 3xx answer ends here too.
    if (answer->status != 200)
        return fail(kFailed, fmt::format("{}: the service answered HTTP {}", where, answer->status));
    return answer->body;
}

} // namespace zr::cli
