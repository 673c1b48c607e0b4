#pragma once

// Runs the whole host command with its streams captured; needs the full build's codecs.

#include <expected>
#include <string>

namespace zr::host::unziptest {

struct UnzipRun {
    std::expected<void, std::string> answer;
    std::string out;
    std::string err;
};
UnzipRun runUnzip(const std::string& zipPath, const std::string& distPath = "");

} // namespace zr::host::unziptest
