#include "host/unzip/unziparchive.h"

#include "host/unzip/internal/centraldirectory.h"
#include "host/unzip/internal/chunkstream.h"
#include "host/unzip/internal/displaytext.h"
#include "host/unzip/internal/entrycrc.h"
#include "host/unzip/internal/entrydecoder.h"
#include "host/unzip/internal/entrynamecheck.h"
#include "host/unzip/internal/outputfile.h"
#include "host/unzip/internal/outputtree.h"
#include "host/unzip/internal/utf8path.h"

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <fmt/format.h>

namespace zr::host {

namespace {

namespace fs = std::filesystem;
using namespace unzip;

using Result = std::expected<void, std::string>;

struct ArchiveCloser {
    // Read-only: nothing to write back, so the archive is discarded, never saved.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The entry's compressed bytes as the container reader hands them out, unchanged.
class EntrySource final : public ChunkSource {
public:
    EntrySource(zip_file_t* file, std::vector<std::uint8_t>& buffer) : m_file(file), m_buffer(buffer) {}

    std::expected<std::span<const std::uint8_t>, std::string> next() override
    {
        const zip_int64_t count = zip_fread(m_file, m_buffer.data(), m_buffer.size());
        if (count < 0) {
            // The reader checks stored entries itself; report its verdict like ours.
            if (zip_error_code_zip(zip_file_get_error(m_file)) == ZIP_ER_CRC)
                return std::unexpected(std::string("CRC-32 mismatch"));
            return std::unexpected(std::string("cannot read: ") + zip_file_strerror(m_file));
        }
        return std::span<const std::uint8_t>(m_buffer.data(), static_cast<std::size_t>(count));
    }

private:
    zip_file_t* m_file;
    std::vector<std::uint8_t>& m_buffer;
};

// Writes decoded data to the output file, keeping its CRC-32 and refusing data beyond the
// size the central directory records.
class EntrySink final : public ChunkSink {
public:
    EntrySink(OutputFile& file, std::uint64_t size) : m_file(file), m_size(size) {}

    Result write(std::span<const std::uint8_t> data) override
    {
        if (data.size() > m_size - m_written)
            return std::unexpected(fmt::format("data is longer than its recorded size of {} bytes", m_size));
        m_written += data.size();
        m_crc.add(data);
        if (auto written = m_file.write(data); !written)
            return std::unexpected("cannot write: " + written.error());
        return {};
    }

    std::uint64_t written() const { return m_written; }
    std::uint32_t crc() const { return m_crc.value(); }

private:
    OutputFile& m_file;
    std::uint64_t m_size;
    std::uint64_t m_written = 0;
    EntryCrc m_crc;
};

class Extraction final {
public:
    Extraction(const std::string& zipPath, std::ostream& out, std::ostream& err)
        : m_zipPath(zipPath), m_out(out), m_err(err), m_buffer(kChunkSize)
    {
    }

    Result run()
    {
        const fs::path zip = pathFromUtf8(m_zipPath);
        if (m_zipPath.empty() || !zip.has_filename())
            return std::unexpected("archive path " + inQuotes(m_zipPath) + " names no file, so there is no output folder");
        const fs::path folder = zip.parent_path();

        if (auto opened = open(zip); !opened)
            return opened;
        OutputTree tree(folder);
        if (auto held = tree.holdArchive(zip.filename()); !held)
            return std::unexpected("cannot open archive " + inQuotes(m_zipPath) + ": " + held.error());
        const std::size_t count = m_records.size();
        for (std::size_t index = 0; index < count; ++index) {
            if (auto handled = extractEntry(index, folder, tree); !handled)
                return std::unexpected(fmt::format("entry {} {}: {}", index, inQuotes(displayText(m_records[index].name)),
                                                   handled.error()));
        }

        m_archive.reset();
        m_archiveFile.close();
        // Through the output folder's handle, and only while the name stands for the file that
        // was unpacked, so that it is this folder's archive that goes and nothing else.
        if (auto removed = tree.removeArchive(); !removed)
            m_err << "文件删除失败: " << removed.error() << '\n';
        else
            m_out << "文件删除成功" << std::endl;
        return {};
    }

private:
    Result open(const fs::path& zip)
    {
        int code = 0;
        m_archive.reset(zip_open(m_zipPath.c_str(), ZIP_RDONLY, &code));
        if (!m_archive) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
                return std::unexpected("cannot open archive " + inQuotes(m_zipPath) + ": " + text);
            return std::unexpected("cannot read archive " + inQuotes(m_zipPath) + " as ZIP: " + text);
        }
        auto records = readCentralDirectory(zip);
        if (!records)
            return std::unexpected("cannot read archive " + inQuotes(m_zipPath) + " as ZIP: " + records.error());
        const zip_int64_t entries = zip_get_num_entries(m_archive.get(), 0);
        if (entries < 0 || static_cast<std::uint64_t>(entries) != records->size())
            return std::unexpected("cannot read archive " + inQuotes(m_zipPath) +
                                   " as ZIP: its central directory is inconsistent");
        m_records = std::move(*records);
        m_archiveFile.open(zip, std::ios::binary);
        if (!m_archiveFile)
            return std::unexpected("cannot open archive " + inQuotes(m_zipPath));
        return {};
    }

    Result extractEntry(std::size_t index, const fs::path& folder, OutputTree& tree)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive.get(), index, 0, &stat) != 0)
            return std::unexpected(std::string("cannot read its directory record: ") + zip_strerror(m_archive.get()));
        const DirectoryRecord& record = m_records[index];
        if ((stat.valid & ZIP_STAT_CRC) && stat.crc != record.crc)
            return std::unexpected("the central directory is inconsistent");
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return std::unexpected("it is encrypted, and no password is ever supplied");
        if (!isSupportedMethod(stat.comp_method))
            return std::unexpected("unsupported compression method " + methodName(stat.comp_method));
        // Raw bytes: each method is decoded here, whatever the reader itself supports.
        EntryHandle file(zip_fopen_index(m_archive.get(), index, ZIP_FL_COMPRESSED));
        if (!file)
            return std::unexpected(std::string("cannot open it: ") + zip_strerror(m_archive.get()));
        if (!hasLocalHeaderAt(m_archiveFile, record.localHeaderOffset))
            return std::unexpected(std::string("cannot open it: its local header is damaged"));

        const std::string& name = record.name;
        if (!isSafeEntryName(name))
            return {};
        const fs::path outPath = folder / pathFromUtf8(name);
        const std::string shown = displayText(utf8FromPath(outPath));
        m_out << "outpath:" << shown << '\n';
        if (!record.comment.empty())
            m_out << "File " << index << " comment: " << record.comment << '\n';

        const bool isDirectory = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (isDirectory) {
            m_out << "File " << index << " extracted to \"" << shown << "\"" << std::endl;
            return tree.prepare(name, true);
        }
        // Each entry's lines go out before its data: a captured log then follows the work
        // as it happens and keeps its order against the error stream.
        m_out << "File " << index << " extracted to \"" << shown << "\" (" << stat.size << " bytes)" << std::endl;
        auto output = tree.createFile(name);
        if (!output)
            return std::unexpected(output.error());

        EntrySource source(file.get(), m_buffer);
        EntrySink sink(*output, stat.size);
        const auto decoded = decodeEntry({stat.comp_method, record.flags, stat.size}, source, sink);
        // What was written stays, as it did before a decoding error; it replaces the file of
        // that name whole, never rewrites it in place.
        const auto committed = output->commit();
        if (!decoded)
            return decoded;
        if (!committed)
            return std::unexpected("cannot write " + inQuotes(shown) + ": " + committed.error());
        if (sink.written() != stat.size)
            return std::unexpected(fmt::format("data ends after {} of its {} bytes", sink.written(), stat.size));
        if (sink.crc() != record.crc)
            return std::unexpected(fmt::format("CRC-32 mismatch (recorded {:08x}, data has {:08x})", record.crc, sink.crc()));
        return {};
    }

    const std::string& m_zipPath;
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<std::uint8_t> m_buffer;
    ArchiveHandle m_archive;
    std::ifstream m_archiveFile; // for the local header check
    std::vector<DirectoryRecord> m_records;
};

} // namespace

std::expected<void, std::string> unzipArchive(const std::string& zipPath, const std::string& distPath,
                                              std::ostream& out, std::ostream& err)
{
    (void)distPath; // accepted for the command's signature; the archive's own folder is the target
    try {
        Extraction extraction(zipPath, out, err);
        return extraction.run();
    } catch (const std::exception& failure) {
        return std::unexpected(std::string("extraction failed: ") + failure.what());
    } catch (...) {
        return std::unexpected(std::string("extraction failed"));
    }
}

} // namespace zr::host
