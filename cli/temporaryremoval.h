#pragma once
// How a registered temporary is removed, by this system's own calls: the POSIX form runs in a
// signal handler and keeps to async-signal-safe calls without allocation.
#include "cli/interruptcleanup.h"

namespace zr::cli {

// `path` as registered (UTF-8); a folder goes with everything in it.
void removeTemporaryPath(const char* path, Temporary::Kind kind);

} // namespace zr::cli
