#pragma once

#include "host/unzip/internal/outputfile.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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
// On POSIX systems the output folder is opened once, and every folder and file below it is
// reached from that handle one component at a time, never following a link: another
// process that swaps a folder for a link while the archive is unpacked cannot redirect what
// is written. Windows looks at each path before using it, with a gap between the two.
class OutputTree final {
public:
    explicit OutputTree(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ~OutputTree();
    OutputTree(const OutputTree&) = delete;
    OutputTree& operator=(const OutputTree&) = delete;

    // Creates the missing folders along the entry's name: every component for a directory
    // entry, all but the last for a file entry. Folders that exist are fine.
    std::expected<void, std::string> prepare(std::string_view name, bool isDirectory);

    // Prepares a file entry's folders and creates its file there, to replace a file of that
    // name when it is committed. A file that cannot be created reads "cannot create "PATH":
    // why"; so does an entry that would replace the archive being unpacked.
    std::expected<OutputFile, std::string> createFile(std::string_view name);

    // Takes note of the archive being unpacked, the file `name` directly in the output
    // folder: no entry may replace it, whatever name leads to it ("a/../temp.zip", another
    // case where names ignore case), and removeArchive deletes it only while its name still
    // stands for that file.
    std::expected<void, std::string> holdArchive(const std::filesystem::path& name);

    // Removes the archive noted by holdArchive, once it is unpacked.
    std::expected<void, std::string> removeArchive();

    // What makes a file itself, whatever its name: device and file number.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t file = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_archiveName;
    std::optional<FileIdentity> m_archive;
#ifdef _WIN32
    // Folders known to be real folders, by their path relative to m_folder with ".."
    // resolved; this run only ever adds folders and files, so they stay that way.
    std::unordered_set<std::string> m_known;
#else
    // The handle of the folder the entry's name leads to, made as needed (owned by the caller).
    std::expected<int, std::string> openFolders(std::string_view name, bool isDirectory);
    std::expected<int, std::string> folderHandle();

    int m_folderHandle = -1; // the output folder, opened on first use
#endif
};

} // namespace zr::host::unzip
