// The whole-or-nothing replacement of an output, the same on every system (files/wholefile.h);
// the rest of the outputs' handling is each system's own (namedoutput_*.cpp).
#include "cli/namedoutput.h"

#include "cli/filesteps.h"
#include "cli/interruptcleanup.h"
#include "files/wholefile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

// Registers the write's temporary for removal on SIGINT or SIGTERM from the moment it exists:
// interrupts wait while it is made, so none falls between the making and the registering.
class InterruptRemoval final : public files::TemporaryWatch {
public:
    explicit InterruptRemoval(fs::path folder) : m_folder(std::move(folder)) {}

    void making(const fs::path& name) override
    {
        m_held.emplace();
        m_path = m_folder / name;
    }
    void made(bool made) override
    {
        if (made)
            m_temporary = Temporary(utf8FromPath(m_path), Temporary::Kind::File);
        m_held.reset();
    }
    void gone() override { m_temporary.keep(); } // renamed into place, or removed already

private:
    fs::path m_folder;
    fs::path m_path;
    std::optional<InterruptsHeld> m_held;
    Temporary m_temporary;
};

bool isFolder(const fs::path& path)
{
    EntryKind kind = EntryKind::Missing;
    return entryKindAt(path, kind, Links::Follow) == 0 && kind == EntryKind::Folder;
}

// The reason a file cannot be made in `folder`: a file where one of its folders should be
// reads as such on every system.
int folderError(const fs::path& folder, int error)
{
    if (error != ENOENT)
        return error;
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        EntryKind kind = EntryKind::Missing;
        if (entryKindAt(prefix, kind, Links::Follow) != 0 || kind == EntryKind::Missing)
            return ENOENT;
        if (kind == EntryKind::Other && part != prefix.root_name() && part != prefix.root_directory())
            return ENOTDIR;
    }
    return ENOENT;
}

std::unexpected<Failure> cannotWrite(std::string_view shownName, int error)
{
    return fail(kFailed, fmt::format("{}: cannot write: {}", shownName, std::strerror(error)));
}

} // namespace

Outcome<void> replaceFileWhole(const fs::path& path, std::string_view bytes, std::string_view shownName)
{
    const fs::path folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const auto folder = files::openFolder(folderPath);
    if (!folder)
        return cannotWrite(shownName, folderError(folderPath, errnoOf(folder.error())));
    InterruptRemoval removal(folderPath);
    if (auto written = files::replaceWhole(*folder, path.filename(), bytes, &removal); !written) {
        // Windows refuses to rename over a folder for want of access; it is the folder that is in the way.
        const int error = errnoOf(written.error());
        return cannotWrite(shownName, error != ENOENT && isFolder(path) ? EISDIR : folderError(folderPath, error));
    }
    return {};
}

} // namespace zr::cli
