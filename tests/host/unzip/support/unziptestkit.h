#pragma once

// Helpers for the extraction tests: scratch folders, running real archivers, hand-built
// archives for what no tool here writes. Running the command itself is in unziprun.h.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zr::host::unziptest {

// A fresh folder under the test temp folder, removed with everything in it at the end.
class ScratchFolder final {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& relative) const { return m_path / relative; }

private:
    std::filesystem::path m_path;
};

// Changes the process's current folder for the lifetime of the object.
class CurrentFolder final {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Whether the archiver or compressor `name` can be run here; the Windows build runs none of
// the Linux tools. The reason a test that needs it is skipped.
bool hasTool(const std::string& name);
std::string missingToolReason(const std::string& name);
// Runs a shell command line with its output discarded; returns the exit status.
int runQuietly(const std::string& commandLine);
std::string shellQuote(const std::string& text);

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// Every file and folder under root, by relative path ("/" between components, a trailing
// "/" for folders), mapped to the file's content or "" for folders. Links show as "-> target".
std::map<std::string, std::string> treeOf(const std::filesystem::path& root);

// Deterministic bytes: text that compresses well, and noise that does not.
std::string sampleText(std::size_t size);
std::string noise(std::size_t size, std::uint32_t seed);

std::uint32_t crc32Of(const std::string& bytes);

// One entry of a hand-built archive. Without compressed, the data is stored as is.
struct HandEntry {
    std::string name;
    std::string data;
    std::uint16_t method = 0;
    std::optional<std::string> compressed;
    std::uint16_t flags = 0;
    std::string comment;
    std::optional<std::uint32_t> crc;  // defaults to the CRC-32 of data
};
// A whole ZIP archive: local headers and data, central directory, end record.
std::string buildZip(const std::vector<HandEntry>& entries);

// Compressed bytes of the first entry of an archive written by a real tool.
std::string firstEntryRawData(const std::string& zipBytes);

} // namespace zr::host::unziptest
