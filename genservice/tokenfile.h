#pragma once
// The shared token a service may require, read from a file only the service may read.
#include "base/bearertoken.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace zr::genservice {

// The token the file holds: its text without the line end after it; visible ASCII only, so
// that it travels unchanged in an Authorization header. Refused, naming the file, when it
// cannot be read, is not a regular file, is empty or larger than 4 KiB, or (where the system
// keeps such permissions) when anyone but its owner may read or write it.
Result<std::string> readTokenFile(const std::string& path);

// Whether offered is the token, in a time that tells nothing of where they differ.
bool isSameToken(std::string_view offered, std::string_view token);

} // namespace zr::genservice
