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

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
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
    // The buffer is borrowed and refilled by each next(), so a returned span holds its bytes only
    // until the following call.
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
        // A count of 0 at the end of the entry becomes an empty span, which the decoders take as
        // the end of input.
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
        // Subtracting cannot wrap, because m_written never passes m_size, whereas adding the sizes
        // could overflow. With a size of 100 and 90 written, a piece of 20 is refused since 20 >
        // 10, and none of it reaches the file.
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

// Where the file system lets threads help: creating, writing and closing many small files
// costs the system far more than decoding them, and that cost partly overlaps across threads.
// An entry this small is read whole on the extraction's thread, then decoded and written by
// a job, on a worker when there are workers, else at once.
constexpr std::uint64_t kSmallEntry = 1 << 20;
// Workers only for an archive with enough entries, or enough data, that they pay for themselves.
constexpr std::size_t kEntriesForWorkers = 64;
constexpr std::uint64_t kBytesForWorkers = 32 << 20;
constexpr unsigned kMostWorkers = 3; // more add nothing: the creations of one folder queue up in the system
// A large entry streams from the archive to its file through two chunks, whatever its size.
constexpr std::uint64_t kStreamedWeight = 2 * kChunkSize;
// Jobs and their bytes in flight at most; the oldest is finished first when either is reached.
constexpr std::size_t kMostJobs = 64;
constexpr std::uint64_t kMostBytes = 16 << 20;

// The compressed bytes of a small entry, read whole; a read error comes after them.
class HeldSource final : public ChunkSource {
public:
    HeldSource(std::span<const std::uint8_t> bytes, const std::optional<std::string>& error)
        : m_bytes(bytes), m_error(error)
    {
    }

    std::expected<std::span<const std::uint8_t>, std::string> next() override
    {
        if (!m_given) {
            m_given = true;
            if (!m_bytes.empty())
                return m_bytes;
        }
        if (m_error)
            return std::unexpected(*m_error);
        return std::span<const std::uint8_t>();
    }

private:
    std::span<const std::uint8_t> m_bytes;
    const std::optional<std::string>& m_error;
    bool m_given = false;
};

// A large entry's compressed bytes, read straight from the archive's handle a chunk at a time,
// so that several can be read at once: each read names its own offset.
class StreamedSource final : public ChunkSource {
public:
    StreamedSource(NativeHandle archive, std::uint64_t offset, std::uint64_t length)
        : m_archive(archive), m_offset(offset), m_left(length), m_buffer(kChunkSize)
    {
    }

    std::expected<std::span<const std::uint8_t>, std::string> next() override
    {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, m_buffer.size()));
        if (want == 0)
            return std::span<const std::uint8_t>();
        const auto count = readAt(m_archive, m_offset, std::span(m_buffer).first(want));
        if (!count)
            return std::unexpected("cannot read: " + count.error());
        if (*count == 0)
            return std::unexpected(std::string("cannot read: the archive ends early"));
        m_offset += *count;
        m_left -= *count;
        return std::span<const std::uint8_t>(m_buffer.data(), *count);
    }

private:
    NativeHandle m_archive;
    std::uint64_t m_offset;
    std::uint64_t m_left;
    std::vector<std::uint8_t> m_buffer;
};

// Keeps decoded data in memory, with its CRC-32, refusing data beyond the recorded size.
class HeldSink final : public ChunkSink {
public:
    explicit HeldSink(std::uint64_t size) : m_size(size) { m_data.reserve(static_cast<std::size_t>(size)); }

    Result write(std::span<const std::uint8_t> data) override
    {
        if (data.size() > m_size - m_data.size())
            return std::unexpected(fmt::format("data is longer than its recorded size of {} bytes", m_size));
        m_crc.add(data);
        m_data.insert(m_data.end(), data.begin(), data.end());
        return {};
    }

    std::span<const std::uint8_t> data() const { return m_data; }
    std::uint32_t crc() const { return m_crc.value(); }

private:
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_data;
    EntryCrc m_crc;
};

// One small file entry: everything its decoding and writing need, and, once done, its result.
struct FileJob {
    std::size_t index = 0;
    OutputTree::FilePlace place;
    EntryCoding coding;
    std::uint32_t crc = 0;
    std::string shown;
    std::string lines; // its progress lines, printed when it is finished, in the archive's order
    std::vector<std::uint8_t> compressed;
    std::optional<std::string> readError;
    // A large entry: its data is read from the archive as it is decoded, written as it comes.
    bool streamed = false;
    NativeHandle archive {};
    std::uint64_t dataOffset = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t weight = 0; // the bytes it holds while in flight, at most
    Result result;
    std::atomic<bool> done {false}; // set once result is, by whoever ran the job
};

// Decodes the entry, then creates its file and writes it: the file goes where it would have
// gone, with what would have been written, whatever the decoding found, and the errors read as
// they would when written as it is decoded. `stop` says an earlier entry has failed.
Result runStreamed(FileJob& job, const OutputTree& tree);

Result runJob(FileJob& job, const OutputTree& tree, const std::atomic<std::size_t>& stop)
{
    if (job.streamed) {
        if (stop.load(std::memory_order_acquire) < job.index)
            return std::unexpected(std::string("an earlier entry failed"));
        return runStreamed(job, tree);
    }
    HeldSource source(job.compressed, job.readError);
    HeldSink sink(job.coding.size);
    const auto decoded = decodeEntry(job.coding, source, sink);
    if (stop.load(std::memory_order_acquire) < job.index)
        return std::unexpected(std::string("an earlier entry failed"));
    auto output = tree.createAt(job.place);
    if (!output)
        return std::unexpected(output.error());
    const auto written = output->write(sink.data());
    const auto committed = output->commit();
    if (!decoded)
        return decoded;
    if (!written)
        return std::unexpected("cannot write: " + written.error());
    if (!committed)
        return std::unexpected("cannot write " + inQuotes(job.shown) + ": " + committed.error());
    if (sink.data().size() != job.coding.size)
        return std::unexpected(fmt::format("data ends after {} of its {} bytes", sink.data().size(), job.coding.size));
    if (sink.crc() != job.crc)
        return std::unexpected(fmt::format("CRC-32 mismatch (recorded {:08x}, data has {:08x})", job.crc, sink.crc()));
    return {};
}

// As the extraction's own thread writes a large entry: the file first, then the data as it
// is decoded, what was written staying whatever the decoding found.
Result runStreamed(FileJob& job, const OutputTree& tree)
{
    auto output = tree.createAt(job.place);
    if (!output)
        return std::unexpected(output.error());
    StreamedSource source(job.archive, job.dataOffset, job.compressedSize);
    EntrySink sink(*output, job.coding.size);
    const auto decoded = decodeEntry(job.coding, source, sink);
    const auto committed = output->commit();
    if (!decoded)
        return decoded;
    if (!committed)
        return std::unexpected("cannot write " + inQuotes(job.shown) + ": " + committed.error());
    if (sink.written() != job.coding.size)
        return std::unexpected(fmt::format("data ends after {} of its {} bytes", sink.written(), job.coding.size));
    if (sink.crc() != job.crc)
        return std::unexpected(fmt::format("CRC-32 mismatch (recorded {:08x}, data has {:08x})", job.crc, sink.crc()));
    return {};
}

Result guardedJob(FileJob& job, const OutputTree& tree, const std::atomic<std::size_t>& stop)
{
    try {
        return runJob(job, tree, stop);
    } catch (const std::exception& failure) {
        return std::unexpected(std::string("extraction failed: ") + failure.what());
    } catch (...) {
        return std::unexpected(std::string("extraction failed"));
    }
}

// The workers and the jobs in flight, oldest first. Jobs are started in the archive's order
// and finished (their lines printed, their result taken) in that order too. Handing a job
// over takes no lock: the extraction's thread puts it in the next slot of a ring and counts
// it published, a worker claims the next count and runs that slot's job, and each job says
// when it is done. A thread sleeps, on the lock and its condition, only when there is nothing
// to take or to finish, and is woken only when it sleeps.
class JobQueue final {
public:
    JobQueue(const OutputTree& tree, unsigned workers) : m_tree(tree)
    {
        if (workers > 0)
            m_ring.resize(kRing);
        for (unsigned i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    }

    ~JobQueue()
    {
        // Jobs not yet taken are dropped: only a failure or an exception leaves any.
        m_closing.store(true);
        wakeWorkers();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    bool hasWorkers() const { return !m_workers.empty(); }
    bool empty() const { return m_jobs.empty(); }
    std::size_t size() const { return m_jobs.size(); }
    std::uint64_t bytes() const { return m_bytes; }

    // Jobs in flight stay fewer than the ring holds: the caller finishes the oldest once
    // there are more than kMostJobs.
    void start(std::unique_ptr<FileJob> job)
    {
        FileJob* started = job.get();
        started->weight = started->streamed ? kStreamedWeight : started->compressed.size() + started->coding.size;
        m_bytes += started->weight;
        m_jobs.push_back(std::move(job));
        if (m_workers.empty()) {
            finish(*started, guardedJob(*started, m_tree, m_stop));
            return;
        }
        const std::uint32_t count = m_published.load(std::memory_order_relaxed);
        m_ring[count % kRing] = started;
        m_published.store(count + 1);
        if (m_sleepingWorkers.load() > 0)
            wakeWorkers();
    }

    // Waits for the oldest job and hands it over.
    std::unique_ptr<FileJob> finishOldest()
    {
        std::unique_ptr<FileJob> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        waitFor(*job);
        m_bytes -= job->weight;
        return job;
    }

    // Whether the oldest job is done, so that finishing it would not wait.
    bool oldestDone() const { return !m_jobs.empty() && m_jobs.front()->done.load(); }

    // The queue counts its jobs in 32 bits.
    static constexpr std::size_t kMostEntries = std::numeric_limits<std::uint32_t>::max() / 2;

private:
    static constexpr std::size_t kRing = 2 * kMostJobs + 2;

    void waitFor(const FileJob& job)
    {
        if (job.done.load())
            return;
        std::unique_lock lock(m_lock);
        m_extractionSleeps.store(true);
        m_finished.wait(lock, [&job] { return job.done.load(); });
        m_extractionSleeps.store(false);
    }

    void work()
    {
        for (;;) {
            const std::uint32_t mine = m_taken.fetch_add(1);
            if (m_published.load() <= mine && !m_closing.load()) {
                // The count is looked at again under the lock after saying so, and the
                // extraction looks at the sleepers after publishing: one of them sees the other.
                std::unique_lock lock(m_lock);
                m_sleepingWorkers.fetch_add(1);
                m_publishedChanged.wait(lock, [&] { return m_published.load() > mine || m_closing.load(); });
                m_sleepingWorkers.fetch_sub(1);
            }
            if (m_closing.load())
                return;
            FileJob& job = *m_ring[mine % kRing];
            finish(job, guardedJob(job, m_tree, m_stop));
        }
    }

    // All of them: each sleeper waits for a count of its own, and one woken for another's
    // count would sleep on while the one whose job came stays asleep.
    void wakeWorkers()
    {
        { std::lock_guard lock(m_lock); }
        m_publishedChanged.notify_all();
    }

    void finish(FileJob& job, Result result)
    {
        if (!result) {
            std::size_t seen = m_stop.load();
            while (job.index < seen && !m_stop.compare_exchange_weak(seen, job.index)) {
            }
        }
        job.result = std::move(result);
        job.done.store(true); // the job may be gone from here on
        if (m_extractionSleeps.load()) {
            { std::lock_guard lock(m_lock); }
            m_finished.notify_one();
        }
    }

    const OutputTree& m_tree;
    std::deque<std::unique_ptr<FileJob>> m_jobs; // in the archive's order; the extraction's thread's alone
    std::uint64_t m_bytes = 0;
    std::vector<FileJob*> m_ring;
    std::atomic<std::uint32_t> m_published {0}; // jobs put in the ring so far
    std::atomic<std::uint32_t> m_taken {0};
    std::atomic<bool> m_closing {false};
    std::mutex m_lock;
    std::condition_variable m_publishedChanged;
    std::condition_variable m_finished;
    std::atomic<int> m_sleepingWorkers {0};
    std::atomic<bool> m_extractionSleeps {false};
    // The index of the first entry known to have failed: later jobs write nothing more.
    std::atomic<std::size_t> m_stop {std::numeric_limits<std::size_t>::max()};
    std::vector<std::thread> m_workers; // last: they go first, while the rest still stands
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
        const bool worthIt = count >= kEntriesForWorkers || facts->size >= kBytesForWorkers;
        const unsigned workers = !worthIt || count > JobQueue::kMostEntries
                                     ? 0
                                     : std::min(kMostWorkers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        JobQueue jobs(tree, workers);
        for (std::size_t index = 0; index < count; ++index) {
            if (auto handled = extractEntry(index, folder, file, tree, jobs); !handled) {
                // An entry in flight before this one that failed is the first failure.
                if (auto earlier = finishAll(jobs); !earlier)
                    return earlier;
                return std::unexpected(entryError(index, handled.error()));
            }
            if (auto finished = finishReady(jobs); !finished)
                return finished;
            flush.tick();
        }
        if (auto finished = finishAll(jobs); !finished)
            return finished;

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
    std::string entryError(std::size_t index, const std::string& why) const
    {
        return fmt::format("entry {} {}: {}", index, inQuotes(displayText(m_records[index].name)), why);
    }

    // The first job that failed ends the extraction; the jobs after it are not finished, and
    // finishing again answers that failure.
    Result finishOldest(JobQueue& jobs)
    {
        if (m_jobFailure)
            return std::unexpected(*m_jobFailure);
        const auto job = jobs.finishOldest();
        m_out << job->lines;
        if (!job->result) {
            m_jobFailure = entryError(job->index, job->result.error());
            return std::unexpected(*m_jobFailure);
        }
        return {};
    }

    // Finishes the jobs in flight, every one, or those done already, up to the first that failed.
    Result finishAll(JobQueue& jobs)
    {
        m_windowFolder.reset();
        m_windowLeaves.clear();
        if (m_jobFailure)
            return std::unexpected(*m_jobFailure);
        while (!jobs.empty())
            if (auto finished = finishOldest(jobs); !finished)
                return finished;
        return {};
    }

    Result finishReady(JobQueue& jobs)
    {
        while (jobs.size() > kMostJobs || jobs.bytes() > kMostBytes || jobs.oldestDone())
            if (auto finished = finishOldest(jobs); !finished)
                return finished;
        return {};
    }

    // Whether the file entry `name` may be written while the jobs in flight are: when it is in
    // their folder, named by the same text, and can be no other name for one of their files.
    // A new folder is made only with nothing in flight, so no file of an entry before it can
    // be still to come where the folder goes.
    bool joinsTheWindow(std::string_view name)
    {
        const std::size_t cut = name.find_last_of("/\\");
        const std::string_view folder = cut == std::string_view::npos ? std::string_view() : name.substr(0, cut + 1);
        const std::string leaf = sameFileKey(cut == std::string_view::npos ? name : name.substr(cut + 1));
        if (!m_windowFolder) {
            m_windowFolder = std::string(folder);
        } else if (*m_windowFolder != folder || m_windowLeaves.contains(kAnyName) ||
                   (leaf == kAnyName && !m_windowLeaves.empty()) || m_windowLeaves.contains(leaf)) {
            return false;
        }
        m_windowLeaves.insert(leaf);
        return true;
    }

    // The key under which two names in one folder that may be the same file meet: letters of
    // either case, and, for a name that may be another spelling of other names (short names,
    // other alphabets' case, trailing dots and spaces, streams), a key that meets every name.
    static inline const std::string kAnyName = "*";
    static std::string sameFileKey(std::string_view leaf)
    {
        if (leaf.empty() || leaf == "." || leaf == ".." || leaf.back() == '.' || leaf.back() == ' ')
            return kAnyName;
        std::string key;
        key.reserve(leaf.size());
        for (const char c : leaf) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80 || c == '~' || c == ':')
                return kAnyName;
            key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return key;
    }

    // Where the entry's data starts, after its local header, when all of it lies in the archive.
    static std::optional<std::uint64_t> dataOffsetOf(ArchiveFile& archive, std::uint64_t header, std::uint64_t length)
    {
        const auto bytes = archive.readExactly(header, 30);
        if (!bytes)
            return std::nullopt;
        const auto u16 = [&](std::size_t at) {
            return static_cast<std::uint64_t>(static_cast<std::uint8_t>((*bytes)[at])) |
                   static_cast<std::uint64_t>(static_cast<std::uint8_t>((*bytes)[at + 1])) << 8;
        };
        const std::uint64_t start = header + 30 + u16(26) + u16(28);
        if (start > archive.size() || length > archive.size() - start)
            return std::nullopt;
        return start;
    }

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

    Result extractEntry(std::size_t index, const fs::path& folder, ArchiveFile& archive, OutputTree& tree, JobQueue& jobs)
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
        std::string lines = "outpath:" + shown + '\n';
        if (!record.comment.empty())
            lines += fmt::format("File {} comment: {}\n", index, record.comment);

        const bool isDirectory = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (isDirectory) {
            if (auto finished = finishAll(jobs); !finished)
                return finished;
            m_out << lines << "File " << index << " extracted to \"" << shown << "\"\n";
            return tree.prepare(name, true);
        }
        lines += fmt::format("File {} extracted to \"{}\" ({} bytes)\n", index, shown, stat.size);
        EntrySource source(file.get(), m_buffer);
        const bool small = stat.size <= kSmallEntry && (stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_size <= kSmallEntry;
        const auto dataOffset = jobs.hasWorkers() && !small && (stat.valid & ZIP_STAT_COMP_SIZE)
                                    ? dataOffsetOf(archive, record.localHeaderOffset, stat.comp_size)
                                    : std::nullopt;
        if (small || dataOffset) {
            if (!joinsTheWindow(name)) {
                if (auto finished = finishAll(jobs); !finished)
                    return finished;
                joinsTheWindow(name);
            }
            auto place = tree.placeFile(name);
            if (!place) {
                if (auto finished = finishAll(jobs); !finished)
                    return finished;
                m_out << lines;
                return std::unexpected(place.error());
            }
            auto job = std::make_unique<FileJob>();
            job->index = index;
            job->place = std::move(*place);
            job->coding = {stat.comp_method, record.flags, stat.size};
            job->crc = record.crc;
            job->shown = shown;
            job->lines = std::move(lines);
            if (dataOffset) {
                job->streamed = true;
                job->archive = m_archive.archive;
                job->dataOffset = *dataOffset;
                job->compressedSize = stat.comp_size;
                jobs.start(std::move(job));
                return {};
            }
            job->compressed.reserve(static_cast<std::size_t>(stat.comp_size));
            for (;;) {
                auto chunk = source.next();
                if (!chunk) {
                    job->readError = std::move(chunk.error());
                    break;
                }
                if (chunk->empty())
                    break;
                job->compressed.insert(job->compressed.end(), chunk->begin(), chunk->end());
            }
            jobs.start(std::move(job));
            return {};
        }

        // Without workers a large entry is written as it is decoded, with nothing else in flight.
        if (auto finished = finishAll(jobs); !finished)
            return finished;
        // Each entry's lines go out before its data: a captured log then follows the work
        // as it happens and keeps its order against the error stream.
        m_out << lines;
        auto output = tree.createFile(name);
        if (!output)
            return std::unexpected(output.error());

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
    // The jobs in flight: their entries' folder, as the names spell it, and their files' keys.
    std::optional<std::string> m_windowFolder;
    std::unordered_set<std::string> m_windowLeaves;
    std::optional<std::string> m_jobFailure;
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
