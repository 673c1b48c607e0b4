/*
 * Turns entry names into places below the output folder and creates files there, along with the
 * error texts for both steps. createFile runs placeFile, which splits off the leaf and has
 * openFolders reach the folder, and then createAt, which passes the noted archive identity to
 * OutputFile::create. Because a FilePlace carries its own folder reference and name, the second
 * step can run apart from the first.
 */
#include "host/unzip/internal/outputtree.h"

#include "host/unzip/internal/displaytext.h"
#include "host/unzip/internal/outputtexts.h"
#include "host/unzip/internal/utf8path.h"

namespace zr::host::unzip {

namespace fs = std::filesystem;

std::string inQuotes(const fs::path& path) { return "\"" + utf8FromPath(path) + "\""; }

std::vector<fs::path> folderComponents(std::string_view name, bool isDirectory)
{
    std::vector<fs::path> components;
    for (const fs::path& component : pathFromUtf8(name))
        if (!component.empty() && component != ".")
            components.push_back(component);
    // The last component of a file entry is its own name, not a folder: "a/./b/c.txt" gives a and
    // b, while the directory entry "a/b/" gives both a and b. ".." is kept as a component.
    if (!isDirectory && !components.empty())
        components.pop_back();
    return components;
}

fs::path leafOf(std::string_view name)
{
    fs::path leaf;
    // A trailing slash yields an empty last component, which is skipped, so "a/b/" still has the
    // leaf b.
    for (const fs::path& component : pathFromUtf8(name))
        if (!component.empty())
            leaf = component;
    return leaf;
}

std::string leavesTheFolder(const fs::path& physical) { return "path " + inQuotes(physical) + " leaves the output folder"; }

std::string isALink(const fs::path& physical) { return inQuotes(physical) + " is a symbolic link; refusing to write through it"; }

std::string aFileIsInTheWay(const fs::path& physical)
{
    return "cannot create folder " + inQuotes(physical) + ": a file of that name is in the way";
}

std::string cannotCreate(const fs::path& folder, std::string_view name, const std::string& reason)
{
    return "cannot create \"" + displayText(utf8FromPath(folder / pathFromUtf8(name))) + "\": " + reason;
}

std::string cannotOpenTheFolder(const fs::path& folder, const std::string& reason)
{
    return "cannot open the output folder " + inQuotes(folder.empty() ? fs::path(".") : folder) + ": " + reason;
}

OutputTree::OutputTree(NativeHandle folder, fs::path shown) : m_folder(folder), m_shown(std::move(shown)) {}

OutputTree::OutputTree(const fs::path& folder) : m_folder(OwnedHandle::kNoHandle), m_shown(folder)
{
    // A constructor cannot return an error, so a failed open leaves m_folder at kNoHandle and its
    // text in m_openError. On success m_own keeps the handle and m_folder only refers to it.
    if (auto opened = openFolderAt(folder)) {
        m_own = std::move(*opened);
        m_folder = m_own.get();
    } else {
        m_openError = cannotOpenTheFolder(folder, opened.error());
    }
}

OutputTree::~OutputTree() = default;

void OutputTree::holdArchive(const fs::path& name, FileIdentity archive)
{
    m_archiveName = name;
    m_archive = archive;
}

std::expected<void, std::string> OutputTree::prepare(std::string_view name, bool isDirectory)
{
    const auto folder = openFolders(name, isDirectory);
    if (!folder)
        return std::unexpected(folder.error());
    return {};
}

std::expected<OutputFile, std::string> OutputTree::createFile(std::string_view name)
{
    auto place = placeFile(name);
    if (!place)
        return std::unexpected(place.error());
    return createAt(*place);
}

std::expected<OutputTree::FilePlace, std::string> OutputTree::placeFile(std::string_view name)
{
    fs::path leaf = leafOf(name);
    // Checked before openFolders, so that an entry without a name creates no folders.
    if (leaf.empty())
        return std::unexpected(std::string("the entry's name is empty"));
    auto folder = openFolders(name, false);
    if (!folder)
        return std::unexpected(folder.error());
    // The name is copied because the place may outlive the characters the view points to; keep is
    // moved along so that the handle stays open.
    return FilePlace {folder->handle, std::move(folder->keep), std::move(leaf), std::string(name)};
}

std::expected<OutputFile, std::string> OutputTree::createAt(const FilePlace& place) const
{
    auto file = OutputFile::create(place.folder, place.leaf, m_archive);
    if (!file)
        return std::unexpected(cannotCreate(m_shown, place.name, file.error()));
    return file;
}

const std::string& OutputFile::isTheArchive()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string text(kIsTheArchive);
    return text;
}

} // namespace zr::host::unzip
