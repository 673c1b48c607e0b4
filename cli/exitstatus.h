#pragma once
// The exit codes of zr540 and the failure that carries one up to main.
#include <expected>
#include <string>

namespace zr::cli {

enum ExitCode : int {
    kDone = 0,
    kInvalidInput = 1, // the problems go to stderr
    kUsage = 2,
    kFailed = 3,       // the service or a write failed
    kDiffers = 4,      // `diff --exit-code`: the two configurations differ
};

struct Failure {
    ExitCode code;
    std::string message; // one or more lines, without the final newline
};

template <typename T>
using Outcome = std::expected<T, Failure>;

inline std::unexpected<Failure> fail(ExitCode code, std::string message)
{
    return std::unexpected(Failure {code, std::move(message)});
}

} // namespace zr::cli
