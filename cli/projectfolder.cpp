#include "cli/projectfolder.h"

#include "cli/filesteps.h"
#include "cli/interruptcleanup.h"
#include "cli/namedoutput.h"
#include "host/unzip/unziparchive.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

std::string shown(const fs::path& path) { return shownPath(path); }

std::unexpected<Failure> cannotWrite(const fs::path& path, int error)
{
    return fail(kFailed, fmt::format("{}: cannot write: {}", shown(path), std::strerror(error)));
}

// Makes the folders of `path` that are missing, appending each to `made`. 0, or the error.
int makeFolders(const fs::path& path, std::vector<fs::path>& made)
{
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        const int error = makeFolder(prefix);
        if (error == 0) {
            made.push_back(prefix);
            continue;
        }
        if (error != EEXIST)
            return error;
        EntryKind kind = EntryKind::Missing;
        if (const int inspected = entryKindAt(prefix, kind, Links::Follow))
            return inspected;
        if (kind != EntryKind::Folder)
            return ENOTDIR;
    }
    return 0;
}

// Removes the folders a failed write made, the deepest first; one that is not empty stays.
void removeFolders(const std::vector<fs::path>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        removeEmptyFolder(*it);
}

struct Entry {
    fs::path relative;
    bool folder = false;
};

// What the archive unpacked to, parents before their contents.
Outcome<std::vector<Entry>> entriesUnder(const fs::path& root)
{
    std::vector<Entry> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        entries.push_back({it->path().lexically_relative(root), it->is_directory(error)});
    }
    if (error)
        return cannotWrite(root, error.value());
    std::ranges::sort(entries, {}, &Entry::relative);
    return entries;
}

// Moves the unpacked files into `folder`, each file the project replaces first set aside
// into `setAside`. Every step is a rename within one file system; interrupts wait until
// the files are all in place or all back.
class ProjectMove final {
public:
    ProjectMove(const fs::path& folder, const fs::path& unpacked, const fs::path& setAside,
                std::vector<fs::path>& madeFolders)
        : m_folder(folder), m_unpacked(unpacked), m_setAside(setAside), m_madeFolders(madeFolders)
    {
    }

    Outcome<void> run(const std::vector<Entry>& entries)
    {
        const InterruptsHeld held;
        for (const Entry& entry : entries) {
            if (const int error = place(entry)) {
                const bool restored = rollBack();
                auto failure = cannotWrite(m_folder / entry.relative, error);
                if (!restored)
                    failure.error().message +=
                        fmt::format("; the old files that could not be put back are in {}", shown(m_setAside));
                m_restoredAll = restored;
                return failure;
            }
        }
        return {};
    }

    // False when a file could not be put back: the files set aside must then stay.
    bool restoredAll() const { return m_restoredAll; }

private:
    struct Moved {
        fs::path relative;
        bool replacedOld;
    };

    int place(const Entry& entry)
    {
        const fs::path target = m_folder / entry.relative;
        if (entry.folder)
            return makeFolders(target, m_madeFolders);
        if (const int error = makeFolders(target.parent_path(), m_madeFolders))
            return error;
        bool replacing = false;
        EntryKind kind = EntryKind::Missing;
        if (const int error = entryKindAt(target, kind))
            return error;
        if (kind != EntryKind::Missing) {
            // A folder in the way is the user's: it is not set aside.
            if (kind == EntryKind::Folder)
                return EISDIR;
            std::vector<fs::path> ignored; // inside the temporary folder, removed with it
            if (const int error = makeFolders((m_setAside / entry.relative).parent_path(), ignored))
                return error;
            if (const int error = movePath(target, m_setAside / entry.relative))
                return error;
            replacing = true;
        }
        if (const int error = movePath(m_unpacked / entry.relative, target)) {
            if (replacing)
                m_moved.push_back({entry.relative, true}); // only the setting aside to undo
            return error;
        }
        m_moved.push_back({entry.relative, replacing});
        return 0;
    }

    // Puts every file back where it was; true when all of them are.
    bool rollBack()
    {
        bool restored = true;
        for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
            const fs::path target = m_folder / it->relative;
            if (!it->replacedOld)
                removeFile(target);
            else if (movePath(m_setAside / it->relative, target) != 0)
                restored = false;
        }
        m_moved.clear();
        return restored;
    }

    fs::path m_folder;
    fs::path m_unpacked;
    fs::path m_setAside;
    std::vector<fs::path>& m_madeFolders;
    std::vector<Moved> m_moved;
    bool m_restoredAll = true;
};

Outcome<void> unpackAndMove(const fs::path& folder, const std::string& archive, std::vector<fs::path>& madeFolders)
{
    std::string stagingPath = utf8FromPath(folder / ".zr540-project.XXXXXX");
    Temporary staging;
    {
        // Made and registered in one step: no interrupt falls between the two.
        const InterruptsHeld held;
        if (const int error = makeUniqueFolder(stagingPath))
            return cannotWrite(folder, error);
        staging = Temporary(stagingPath, Temporary::Kind::Folder);
    }
    const fs::path unpacked = pathFromUtf8(stagingPath) / "new";
    const fs::path setAside = pathFromUtf8(stagingPath) / "old";
    for (const fs::path& inside : {unpacked, setAside}) {
        if (const int error = makeFolder(inside))
            return cannotWrite(folder, error);
    }
    // The extraction unpacks into the folder that holds the archive, then deletes it.
    const fs::path zip = unpacked / ".zr540-archive.zip";
    if (auto written = replaceFileWhole(zip, archive, shown(folder)); !written)
        return written;
    std::ostringstream progress;
    std::ostringstream deletion;
    const auto unpackedAll = host::unzipArchive(utf8FromPath(zip), utf8FromPath(unpacked), progress, deletion);
    if (!unpackedAll)
        return fail(kFailed, fmt::format("{}: cannot unpack the project: {}", shown(folder), unpackedAll.error()));
    std::error_code ignored;
    fs::remove(zip, ignored);

    const auto entries = entriesUnder(unpacked);
    if (!entries)
        return std::unexpected(entries.error());
    ProjectMove move(folder, unpacked, setAside, madeFolders);
    auto moved = move.run(*entries);
    if (!move.restoredAll())
        staging.keep();
    return moved;
}

} // namespace

Outcome<void> writeProjectFolder(const fs::path& folder, const std::string& archive)
{
    std::vector<fs::path> madeFolders;
    if (const int error = makeFolders(folder, madeFolders)) {
        removeFolders(madeFolders);
        return fail(kFailed, fmt::format("{}: cannot make the folder: {}", shown(folder), std::strerror(error)));
    }
    auto written = unpackAndMove(folder, archive, madeFolders);
    if (!written)
        removeFolders(madeFolders);
    return written;
}

} // namespace zr::cli
