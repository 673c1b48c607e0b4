#pragma once
// A generation service reached over HTTP or HTTPS, as the desktop tool reaches it: the
// compact JSON request is POSTed to the base URL followed directly by the endpoint's name.
#include "cli/exitstatus.h"
#include "base/wireprotocol.h"

#include <string>
#include <string_view>

namespace zr::cli {

using zr::kDownloadCMakeProject;
using zr::kDownloadKeilProject;
using zr::kQueryHeaderFile;

// The answer's body under status 200. A 400 answer means the service refused the
// configuration (the input is invalid); no answer or another status is a service failure.
Outcome<std::string> postToService(std::string_view baseUrl, std::string_view endpoint, const std::string& request);

// Every request of this run carries the token that tokenFile holds, as "Authorization:
// Bearer TOKEN"; the file is read when the first request goes out. The command line sets it
// once, beside the address the commands hand on, so the commands need not know of it.
void sendTokenFrom(std::string tokenFile);

} // namespace zr::cli
