#pragma once
// A generation service reached over HTTP, as the desktop tool reaches it: the compact JSON
// request is POSTed to the base URL followed directly by the endpoint's name.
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

} // namespace zr::cli
