#pragma once
// Reads a generation request body into checked settings. Every problem found is
// reported, each naming the field; the first problem stops nothing.
#include "generator/radiosettings.h"
#include "config/configfile.h"
#include "base/result.h"

#include <expected>
#include <functional>
#include <string_view>
#include <vector>

namespace zr::generator {

// Lists and objects nested deeper than this are refused; the deepest field, `rxAddr`, needs 4.
inline constexpr int kMaxRequestDepth = 16;

// The request body as the tool posts it: one JSON object whose keys may come in any
// order and may include keys the generators do not read (display texts, `is_def`,
// `isTest`). The error text holds one line per problem, "field: problem".
Result<RadioSettings> parseGenerationRequest(std::string_view body);

// The same, asking `stopRequested` now and then while the body is read (once every
// kStopCheckInterval keys and values); once it answers true, reading ends with the error
// "request body: reading stopped". The service stops this way for a client that has gone
// or a request whose time is up.
inline constexpr int kStopCheckInterval = 4096;
Result<RadioSettings> parseGenerationRequest(std::string_view body, const std::function<bool()>& stopRequested);

// The same with the problems as values: each names its field as the request has it, "txLen",
// "rxAddr[2][3]" for an element, "request body" for the body as a whole.
inline constexpr std::string_view kRequestBody = "request body";
using RequestProblems = std::vector<config::FileProblem>;
std::expected<RadioSettings, RequestProblems> readGenerationRequest(std::string_view body,
                                                                    const std::function<bool()>& stopRequested = {});

} // namespace zr::generator
