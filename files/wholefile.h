#pragma once
// Files written whole or not at all, relative to the open handle of their folder: the bytes
// go to a temporary file beside the target, which is synced and renamed over the target in
// one step, so that a reader sees the old file or the new one and never a part; on any
// failure the temporary is removed again and the old file stays as it was. The host's file
// service, its saves of the user's documents, the command line's outputs and the extraction
// all write through here.
//
// Errors are the system's: errno values of the generic category on POSIX systems, Win32
// codes of the system category on Windows; std::errc conditions compare on both.
#include "files/filehandle.h"

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zr::files {

template <typename T>
using Outcome = std::expected<T, std::error_code>;

// How every temporary's name ends: ".<target>.<eight letters>.zr540-saving". A clean-up
// that finds one left by a killed process knows it by that.
inline constexpr std::string_view kTemporarySuffix = ".zr540-saving";

// Told of a write's temporary file while it exists, for a clean-up beyond the write's own:
// a journal that outlives a crash, a removal when the program is interrupted.
class TemporaryWatch {
public:
    virtual ~TemporaryWatch() = default;
    // Right before the temporary `name` is made in the target's folder, and right after it,
    // with whether it was made; nothing of the write happens between the two.
    virtual void making(const std::filesystem::path& name) = 0;
    virtual void made(bool made) = 0;
    // After it was made, once it is gone: in the target's place, or removed.
    virtual void gone() = 0;
};

// The folder at `path`, opened as the system opens names: links on the way are followed.
Outcome<FileHandle> openFolder(const std::filesystem::path& path);

// Replaces (or makes) the entry `name` of `folder` by a file holding `bytes`. The replaced
// file's permissions carry over (on Windows its access rules); a new file gets what any
// new file in the folder gets. A link in the target's place is never written through: on
// POSIX systems the link itself is replaced, on Windows it is refused
// (std::errc::too_many_symbolic_link_levels).
Outcome<void> replaceWhole(const FileHandle& folder, const std::filesystem::path& name, std::string_view bytes,
                           TemporaryWatch* watch = nullptr);

} // namespace zr::files
