/*
 * Gives the extraction tests their surroundings and input: scratch folders, shell runs, snapshots
 * of a file tree, repeatable bytes and ZIP archives put together field by field. buildZip writes
 * each entry twice, as a local record and as a directory record, through put16 and put32, and
 * firstEntryRawData reads the same layout back through get16. Payload and checksum can be set
 * apart from an entry's data, so an archive can contradict itself. Sizes and offsets take 32 bits
 * and counts 16, with no Zip64 records.
 */
#include "tests/host/unzip/support/unziptestkit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace zr::host::unziptest {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one program apart.
    m_path = fs::path(::testing::TempDir()) /
             ("zr-unzip-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left behind under the same name is cleared first.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
    // canonical needs an existing folder, so it comes last; afterwards no symbolic link is left in
    // the path that tests build on and compare.
    m_path = fs::canonical(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the test program.
    fs::remove_all(m_path, error);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : m_previous(fs::current_path())
{
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() { fs::current_path(m_previous); }

#ifdef _WIN32
bool hasTool(const std::string&) { return false; }

std::string missingToolReason(const std::string& name)
{
    return "the Windows build runs no Linux tool, and " + name + " is one";
}
#else
bool hasTool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

std::string missingToolReason(const std::string& name)
{
    return name + " is not installed";
}
#endif

int runQuietly(const std::string& commandLine)
{
    // The parentheses make the redirection cover every command of an "a && b" line, not just the
    // last. Compare the result with 0 only: on POSIX std::system returns a wait status.
    return std::system(("(" + commandLine + ") >/dev/null 2>&1").c_str());
}

std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    // Nothing is special inside single quotes but the quote itself, so it is closed, escaped and
    // reopened: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // A bare file name has an empty parent, and there is no folder to create.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened reads as "", the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> treeOf(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        // Links are tested first because is_directory follows them and would list a link to a
        // folder as a folder.
        if (it->is_symlink())
            tree[relative] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = readFile(it->path());
    }
    return tree;
}

std::string sampleText(std::size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "#define REG_" + std::to_string(line % 97) + " 0x" + std::to_string(line * 7919 % 65536) + "\n";
    text.resize(size);
    return text;
}

std::string noise(std::size_t size, std::uint32_t seed)
{
    // The standard fixes this generator's output, so a seed gives the same bytes on every
    // platform.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::uint32_t crc32Of(const std::string& bytes)
{
    // Bitwise on purpose: independent of the table-driven code under test.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction turns the low bit into a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

namespace {

void put16(std::string& to, std::uint32_t value)
{
    // Low byte first, as ZIP stores numbers: 0x0314 becomes 14 03.
    to += static_cast<char>(value & 0xFF);
    to += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& to, std::uint32_t value)
{
    put16(to, value & 0xFFFF);
    put16(to, value >> 16);
}

std::uint32_t get16(const std::string& from, std::size_t at)
{
    // The casts stop bytes from 0x80 up being sign-extended, and at() throws when a read runs past
    // the end.
    return static_cast<unsigned char>(from.at(at)) | static_cast<unsigned char>(from.at(at + 1)) << 8;
}

std::uint32_t get32(const std::string& from, std::size_t at) { return get16(from, at) | get16(from, at + 2) << 16; }

} // namespace

std::string buildZip(const std::vector<HandEntry>& entries)
{
    std::string archive;
    std::string directory;
    for (const HandEntry& entry : entries) {
        const std::string& payload = entry.compressed ? *entry.compressed : entry.data;
        const std::uint32_t crc = entry.crc ? *entry.crc : crc32Of(entry.data);
        // Taken before the local header is appended, since the directory record must point at that
        // header's first byte.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const std::uint16_t version = entry.method == 93 || entry.method == 95 ? 63 : 20;

        put32(archive, 0x04034b50);
        put16(archive, version);
        put16(archive, entry.flags);
        put16(archive, entry.method);
        put32(archive, 0); // time and date
        put32(archive, crc);
        put32(archive, static_cast<std::uint32_t>(payload.size()));
        put32(archive, static_cast<std::uint32_t>(entry.data.size()));
        put16(archive, static_cast<std::uint32_t>(entry.name.size()));
        put16(archive, 0);
        archive += entry.name;
        archive += payload;

        put32(directory, 0x02014b50);
        put16(directory, 0x0300 | version); // made on Unix
        put16(directory, version);
        put16(directory, entry.flags);
        put16(directory, entry.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, static_cast<std::uint32_t>(payload.size()));
        put32(directory, static_cast<std::uint32_t>(entry.data.size()));
        put16(directory, static_cast<std::uint32_t>(entry.name.size()));
        put16(directory, 0);
        put16(directory, static_cast<std::uint32_t>(entry.comment.size()));
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += entry.name;
        directory += entry.comment;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

std::string firstEntryRawData(const std::string& zipBytes)
{
    // The compressed size is taken from the central directory, which every writer fills in.
    const std::size_t end = zipBytes.rfind(std::string("PK\x05\x06", 4));
    const std::size_t directory = get32(zipBytes, end + 16);
    const std::uint32_t compressedSize = get32(zipBytes, directory + 20);
    // The first entry must start at byte 0: its fixed header takes 30 bytes, then come the name
    // and the extra field.
    const std::size_t data = 30 + get16(zipBytes, 26) + get16(zipBytes, 28);
    return zipBytes.substr(data, compressedSize);
}

} // namespace zr::host::unziptest
