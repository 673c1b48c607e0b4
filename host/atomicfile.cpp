#include "host/atomicfile.h"

#include "files/wholefile.h"
#include "host/internal/nativepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <memory>
#include <optional>

namespace zr::host {

namespace {

// The temporary file's name ends so, which is how the clean-up knows it wrote it.
const QString kTemporarySuffix = QString::fromLatin1(files::kTemporarySuffix.data(), qsizetype(files::kTemporarySuffix.size()));
constexpr QLatin1StringView kNoteSuffix {".note"};
constexpr QLatin1StringView kLockSuffix {".lock"};

zr::Error cannotWrite(const QString& path, const QString& reason)
{
    return zr::Error(QStringLiteral("%1: cannot write: %2").arg(path, reason).toStdString());
}

// One write's entry in the journal: a note naming its temporary file, and a lock held while
// the write runs, which tells a clean-up in another copy of the tool that it still runs.
class JournalEntry {
public:
    // Without a journal (none asked for, or one that cannot be written) the write goes on
    // unnoted: the user's save matters more than a file it might leave.
    static JournalEntry open(const QString& folder, const QString& temporary)
    {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return {};
        const QString base = folder + u'/' + QString::number(QRandomGenerator::system()->generate64(), 16);
        JournalEntry entry(base);
        QFile note(base + kNoteSuffix);
        if (!entry.m_lock->tryLock(0) || !note.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || note.write(temporary.toUtf8()) != temporary.toUtf8().size())
            return {};
        return entry;
    }

    JournalEntry(JournalEntry&&) = default;
    ~JournalEntry()
    {
        if (m_lock && m_lock->isLocked()) {
            QFile::remove(m_base + kNoteSuffix);
            m_lock->unlock();
        }
    }

private:
    JournalEntry() = default;
    explicit JournalEntry(const QString& base)
        : m_base(base)
        , m_lock(std::make_unique<QLockFile>(base + kLockSuffix))
    {
        m_lock->setStaleLockTime(0); // stale only when its process has ended
    }

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
};

// Notes each temporary the write makes in the journal for as long as it exists.
class JournalWatch final : public files::TemporaryWatch {
public:
    JournalWatch(const QString& journalFolder, const QString& folder) : m_journal(journalFolder), m_folder(folder) {}

    void making(const std::filesystem::path& name) override
    {
        m_entry.reset();
        m_entry.emplace(JournalEntry::open(m_journal, m_folder + u'/' + fromNativePath(name)));
    }
    void made(bool) override {}
    void gone() override { m_entry.reset(); }

private:
    QString m_journal;
    QString m_folder;
    std::optional<JournalEntry> m_entry;
};

// A link is written through, as editors do: the file it names is replaced.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

} // namespace

zr::Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& journalFolder)
{
    const QFileInfo target(targetOf(path));
    if (target.exists() && !target.isWritable())
        return cannotWrite(path, QStringLiteral("the file is read-only"));
    const auto folderPath = toNativePath(target.absolutePath());
    const auto name = toNativePath(target.fileName());
    if (!folderPath || !name)
        return cannotWrite(path, reasonOf(std::make_error_code(std::errc::invalid_argument)));
    const auto folder = files::openFolder(*folderPath);
    if (!folder)
        return cannotWrite(path, reasonOf(folder.error()));
    JournalWatch journal(journalFolder, target.absolutePath());
    const auto written = files::replaceWhole(*folder, *name, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                             journalFolder.isEmpty() ? nullptr : &journal);
    if (!written)
        return cannotWrite(path, reasonOf(written.error()));
    return {};
}

int removeUnfinishedWrites(const QString& journalFolder)
{
    int removed = 0;
    const QDir journal(journalFolder);
    for (const QString& noteName : journal.entryList({QStringLiteral("*") + kNoteSuffix}, QDir::Files)) {
        const QString base = journal.filePath(noteName.chopped(kNoteSuffix.size()));
        QLockFile lock(base + kLockSuffix);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // its write still runs
        QFile note(base + kNoteSuffix);
        const QString temporary = note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.read(4096)) : QString();
        note.close();
        // Only what this program names so, and only a plain file.
        const QFileInfo left(temporary);
        if (temporary.endsWith(kTemporarySuffix) && left.isFile() && !left.isSymLink() && QFile::remove(temporary))
            ++removed;
        QFile::remove(base + kNoteSuffix);
    }
    return removed;
}

} // namespace zr::host
