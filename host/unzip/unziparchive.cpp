#include "host/unzip/unziparchive.h"

#include "host/unzip/internal/archivefile.h"
#include "host/unzip/internal/centraldirectory.h"
#include "host/unzip/internal/chunkstream.h"
#include "host/unzip/internal/displaytext.h"
#include "host/unzip/internal/entrycrc.h"
#include "host/unzip/internal/entrydecoder.h"
#include "host/unzip/internal/entrynamecheck.h"
#include "host/unzip/internal/nativefile.h"
#include "host/unzip/internal/outputfile.h"
#include "host/unzip/internal/outputtree.h"
#include "host/unzip/internal/utf8path.h"

#include <zip.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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

// The container reader reads the archive through this source, out of the same open handle
// and the same blocks as the rest of the extraction, never by the archive's name.
class ReaderSource final {
public:
    explicit ReaderSource(ArchiveFile& file) : m_file(file) { zip_error_init(&m_error); }
    ~ReaderSource() { zip_error_fini(&m_error); }
    ReaderSource(const ReaderSource&) = delete;
    ReaderSource& operator=(const ReaderSource&) = delete;

    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ReaderSource*>(state)->handle(data, length, command);
    }

private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            m_position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const auto count = m_file.read(m_position, {static_cast<std::uint8_t*>(data), static_cast<std::size_t>(length)});
            if (!count) {
                zip_error_set(&m_error, ZIP_ER_READ, 0);
                return -1;
            }
            m_position += *count;
            return static_cast<zip_int64_t>(*count);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = m_file.size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof *stat;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(m_position, m_file.size(), data, length, &m_error);
            if (at < 0)
                return -1;
            m_position = static_cast<std::uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(m_position);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, -1);
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    ArchiveFile& m_file;
    std::uint64_t m_position = 0;
    zip_error_t m_error;
};

// Progress lines go out in bursts: at most every 50 ms the stream is flushed, and always
// before the extraction ends, so that a captured log follows the work as it happens and
// keeps its order against the error stream, without a write call for each entry.
class ProgressFlush final {
public:
    explicit ProgressFlush(std::ostream& out) : m_out(out) {}
    ~ProgressFlush() { m_out.flush(); }
    ProgressFlush(const ProgressFlush&) = delete;
    ProgressFlush& operator=(const ProgressFlush&) = delete;

    void tick()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last >= std::chrono::milliseconds(50)) {
            m_out.flush();
            m_last = now;
        }
    }

private:
    std::ostream& m_out;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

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
    Extraction(const OpenArchive& archive, std::ostream& out, std::ostream& err)
        : m_archive(archive), m_shownZip(utf8FromPath(pathFromUtf8(archive.shownFolder) / archive.name)), m_out(out),
          m_err(err), m_buffer(kChunkSize)
    {
    }

    Result run()
    {
        const auto facts = regularFileFacts(m_archive.archive);
        if (!facts)
            return std::unexpected("cannot open archive " + inQuotes(m_shownZip) + ": " + facts.error());
        ArchiveFile file(m_archive.archive, facts->size);
        const fs::path folder = pathFromUtf8(m_archive.shownFolder);

        if (auto opened = open(file); !opened)
            return opened;
        OutputTree tree(m_archive.folder, folder);
        tree.holdArchive(m_archive.name, facts->identity);
        ProgressFlush flush(m_out);
        const std::size_t count = m_records.size();
        for (std::size_t index = 0; index < count; ++index) {
            if (auto handled = extractEntry(index, folder, file, tree); !handled)
                return std::unexpected(fmt::format("entry {} {}: {}", index, inQuotes(displayText(m_records[index].name)),
                                                   handled.error()));
            flush.tick();
        }

        m_zip.reset();
        m_out.flush();
        // Through the output folder's handle, and only while the name stands for the file that
        // was unpacked, so that it is this folder's archive that goes and nothing else.
        if (auto removed = tree.removeArchive(); !removed)
            m_err << "文件删除失败: " << removed.error() << '\n';
        else
            m_out << "文件删除成功" << std::endl;
        return {};
    }

private:
    Result open(ArchiveFile& file)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_function_create(&ReaderSource::call, &m_source.emplace(file), &error);
        if (source != nullptr) {
            m_zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!m_zip)
                zip_source_free(source);
        }
        if (!m_zip) {
            const int code = zip_error_code_zip(&error);
            std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
                return std::unexpected("cannot open archive " + inQuotes(m_shownZip) + ": " + text);
            return std::unexpected("cannot read archive " + inQuotes(m_shownZip) + " as ZIP: " + text);
        }
        zip_error_fini(&error);
        auto records = readCentralDirectory(file);
        if (!records)
            return std::unexpected("cannot read archive " + inQuotes(m_shownZip) + " as ZIP: " + records.error());
        const zip_int64_t entries = zip_get_num_entries(m_zip.get(), 0);
        if (entries < 0 || static_cast<std::uint64_t>(entries) != records->size())
            return std::unexpected("cannot read archive " + inQuotes(m_shownZip) +
                                   " as ZIP: its central directory is inconsistent");
        m_records = std::move(*records);
        return {};
    }

    Result extractEntry(std::size_t index, const fs::path& folder, ArchiveFile& archive, OutputTree& tree)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip.get(), index, 0, &stat) != 0)
            return std::unexpected(std::string("cannot read its directory record: ") + zip_strerror(m_zip.get()));
        const DirectoryRecord& record = m_records[index];
        if ((stat.valid & ZIP_STAT_CRC) && stat.crc != record.crc)
            return std::unexpected("the central directory is inconsistent");
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return std::unexpected("it is encrypted, and no password is ever supplied");
        if (!isSupportedMethod(stat.comp_method))
            return std::unexpected("unsupported compression method " + methodName(stat.comp_method));
        // Raw bytes: each method is decoded here, whatever the reader itself supports.
        EntryHandle file(zip_fopen_index(m_zip.get(), index, ZIP_FL_COMPRESSED));
        if (!file)
            return std::unexpected(std::string("cannot open it: ") + zip_strerror(m_zip.get()));
        if (!hasLocalHeaderAt(archive, record.localHeaderOffset))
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
            m_out << "File " << index << " extracted to \"" << shown << "\"\n";
            return tree.prepare(name, true);
        }
        // Each entry's lines go out before its data: a captured log then follows the work
        // as it happens and keeps its order against the error stream.
        m_out << "File " << index << " extracted to \"" << shown << "\" (" << stat.size << " bytes)\n";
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

    const OpenArchive& m_archive;
    const std::string m_shownZip;
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<std::uint8_t> m_buffer;
    std::optional<ReaderSource> m_source; // before m_zip, which reads through it until it goes
    ArchiveHandle m_zip;
    std::vector<DirectoryRecord> m_records;
};

template <typename Body>
Result guarded(Body body)
{
    try {
        return body();
    } catch (const std::exception& failure) {
        return std::unexpected(std::string("extraction failed: ") + failure.what());
    } catch (...) {
        return std::unexpected(std::string("extraction failed"));
    }
}

} // namespace

std::expected<void, std::string> unzipArchive(const OpenArchive& archive, std::ostream& out, std::ostream& err)
{
    return guarded([&] { return Extraction(archive, out, err).run(); });
}

std::expected<void, std::string> unzipArchive(const std::string& zipPath, const std::string& distPath,
                                              std::ostream& out, std::ostream& err)
{
    (void)distPath; // accepted for the command's signature; the archive's own folder is the target
    return guarded([&]() -> Result {
        const fs::path zip = pathFromUtf8(zipPath);
        if (zipPath.empty() || !zip.has_filename())
            return std::unexpected("archive path " + inQuotes(zipPath) + " names no file, so there is no output folder");
        const auto folder = openFolderAt(zip.parent_path());
        if (!folder)
            return std::unexpected("cannot open archive " + inQuotes(zipPath) + ": " + folder.error());
        const auto file = openToRead(folder->get(), zip.filename());
        if (!file)
            return std::unexpected("cannot open archive " + inQuotes(zipPath) + ": " + file.error());
        const OpenArchive open {file->get(), folder->get(), zip.filename(), utf8FromPath(zip.parent_path())};
        return Extraction(open, out, err).run();
    });
}

} // namespace zr::host
