#include "host/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace zr::host {

namespace {

// The temporary file's name ends so, which is how the clean-up knows it wrote it.
constexpr QLatin1StringView kTemporarySuffix {".zr540-saving"};
constexpr QLatin1StringView kNoteSuffix {".note"};
constexpr QLatin1StringView kLockSuffix {".lock"};

zr::Error cannotWrite(const QString& path, const QString& reason)
{
    return zr::Error(QStringLiteral("%1: cannot write: %2").arg(path, reason).toStdString());
}

bool syncToDisk(QFile& file)
{
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Replaces `target` by `source` in one step, as the system renames within a folder.
bool replaceFile(const QString& source, const QString& target)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(source).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
#endif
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

// A link is written through, as editors do: the file it names is replaced.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

} // namespace

zr::Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& journalFolder)
{
    const QString target = targetOf(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isWritable())
        return cannotWrite(path, QStringLiteral("the file is read-only"));
    const QString temporary = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() + u'.'
        + QString::number(QRandomGenerator::system()->generate(), 16) + kTemporarySuffix;
    const JournalEntry noted = JournalEntry::open(journalFolder, temporary);

    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return cannotWrite(path, file.errorString());
    if (targetInfo.exists())
        file.setPermissions(QFile::permissions(target));
    // A disk that fills up can take part of the bytes without reporting an error; the size
    // on disk tells.
    const qint64 written = file.write(bytes);
    const bool whole = written == bytes.size() && file.flush() && file.size() == bytes.size();
    const QString reason = whole ? QString()
        : written < 0            ? file.errorString()
                                 : QStringLiteral("only %1 of %2 bytes could be written; the disk may be full")
                            .arg(file.size())
                            .arg(bytes.size());
    const bool synced = whole && syncToDisk(file);
    file.close();
    if (!whole || !synced || !replaceFile(temporary, target)) {
        const QString why = !whole ? reason : !synced ? QStringLiteral("cannot flush it to disk") : QStringLiteral("cannot replace it");
        QFile::remove(temporary);
        return cannotWrite(path, why);
    }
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
