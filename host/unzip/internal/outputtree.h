#pragma once

#include "host/unzip/internal/nativefile.h"
#include "host/unzip/internal/outputfile.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zr::host::unzip {

// The folders under the output folder that entries are written into.
//
// A symbolic link (on Windows also a junction) that the output folder already holds is never
// written through: when an entry's path would pass through one, preparing it fails and the
// extraction stops with an error naming the link (the final component is guarded the same
// way by OutputFile). Links are refused outright rather than followed when they happen to
// point inside the folder, because the user put them there and an archive has no business
// writing behind them. Stopping, rather than skipping the entry silently, makes the refusal
// visible.
//
// The output folder is reached through the handle it is given, and every folder and file
// below it from that handle one component at a time, never following a link (on Windows with
// NtCreateFile relative to the folder before, each link opened as itself): another process
// that swaps a folder for a link while the archive is unpacked cannot redirect what is
// written. Each folder reached stays open for the entries that follow, so that the files of
// one folder cost no walk each.
//
// The tree itself is used from one thread. A FilePlace it hands out keeps its folder open on
// its own, even once the tree lets go of that folder, so that other threads can create the
// files of the places they were given while the tree goes on.
class OutputTree final {
public:
    // Where a file entry goes: the folder, made and open, and the file's name in it.
    struct FilePlace {
        NativeHandle folder {};
        std::shared_ptr<const OwnedHandle> keep; // holds folder open; none for the output folder itself
        std::filesystem::path leaf;
        std::string name; // the entry's name, for errors
    };

    // The folder open as `folder`, which stays the caller's; `shown` names it in errors.
    OutputTree(NativeHandle folder, std::filesystem::path shown);
    // The folder at a path, opened here.
    explicit OutputTree(const std::filesystem::path& folder);
    ~OutputTree();
    OutputTree(const OutputTree&) = delete;
    OutputTree& operator=(const OutputTree&) = delete;

    // Creates the missing folders along the entry's name: every component for a directory
    // entry, all but the last for a file entry. Folders that exist are fine.
    std::expected<void, std::string> prepare(std::string_view name, bool isDirectory);

    // Prepares a file entry's folders and creates its file there, to replace a file of that
    // name when it is committed. A file that cannot be created reads "cannot create "PATH":
    // why"; so does an entry that would replace the archive being unpacked, or an entry
    // standing where a FIFO, a device or another special file is.
    std::expected<OutputFile, std::string> createFile(std::string_view name);

    // createFile in two steps: placeFile prepares the folders, createAt creates the file. Any
    // thread may call createAt while the tree is alive; it only reads what holdArchive set,
    // which stays as it is while places are out.
    std::expected<FilePlace, std::string> placeFile(std::string_view name);
    std::expected<OutputFile, std::string> createAt(const FilePlace& place) const;

    // Takes note of the archive being unpacked, the file `name` directly in the output
    // folder: no entry may replace it, whatever name leads to it ("a/../temp.zip", another
    // case where names ignore case), and removeArchive deletes it only while its name still
    // stands for that file. The first form takes the file standing at the name now.
    std::expected<void, std::string> holdArchive(const std::filesystem::path& name);
    void holdArchive(const std::filesystem::path& name, FileIdentity archive);

    // Removes the archive noted by holdArchive, once it is unpacked.
    std::expected<void, std::string> removeArchive();

private:
    // The handle of the folder the entry's name leads to, made as needed; it stays the tree's.
    struct FolderRef {
        NativeHandle handle {};
        std::shared_ptr<const OwnedHandle> keep;
    };
    std::expected<FolderRef, std::string> openFolders(std::string_view name, bool isDirectory);

    OwnedHandle m_own;      // the output folder when the tree opened it itself
    NativeHandle m_folder;  // the output folder
    std::string m_openError; // why the folder could not be opened, when it could not
    std::filesystem::path m_shown;
    std::filesystem::path m_archiveName;
    std::optional<FileIdentity> m_archive;
    // The folders reached, by their path below the output folder with ".." resolved; this
    // run only ever adds folders and files, and the handles stay on the folders themselves.
    std::unordered_map<std::string, std::shared_ptr<OwnedHandle>> m_reached;
};

} // namespace zr::host::unzip
