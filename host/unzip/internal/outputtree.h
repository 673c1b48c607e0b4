#pragma once

#include <expected>
#include <filesystem>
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
class OutputTree final {
public:
    explicit OutputTree(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // Creates the missing folders along the entry's name: every component for a directory
    // entry, all but the last for a file entry. Folders that exist are fine.
    std::expected<void, std::string> prepare(std::string_view name, bool isDirectory);

private:
    std::filesystem::path m_folder;
    // Folders known to be real folders, by their path relative to m_folder with ".."
    // resolved; this run only ever adds folders and files, so they stay that way.
    std::unordered_set<std::string> m_known;
};

} // namespace zr::host::unzip
