// Whole-or-nothing writes: the target is replaced only by every byte, and a write cut off by
// the end of its process leaves a temporary file that the next clean-up of its journal
// removes, while a write still running elsewhere and files the program did not write stay.
#include "host/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/wait.h>
#include <unistd.h>
#endif

using zr::host::removeUnfinishedWrites;
using zr::host::writeFileAtomically;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A journal entry as a write leaves it when its process is killed between creating its
// temporary file and renaming it: the note, the lock of a process that has ended, the file.
void leaveEntryOfEndedWrite(const QString& journal, const QString& base, const QString& temporary)
{
#ifdef Q_OS_WIN
    Q_UNUSED(journal);
    Q_UNUSED(base);
    Q_UNUSED(temporary);
    GTEST_SKIP() << "a process that ends holding its lock is made with fork()";
#else
    ASSERT_TRUE(QDir().mkpath(journal));
    writeFile(journal + u'/' + base + QStringLiteral(".note"), temporary.toUtf8());
    writeFile(temporary, "half a configuration");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(journal + u'/' + base + QStringLiteral(".lock"));
        ::_exit(lock.tryLock(0) ? 0 : 1); // ends without unlocking
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

TEST(AtomicFile, ReplacesTheTargetWholeAndLeavesNothingBeside)
{
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("journal"));
    const QString target = folder.filePath(QStringLiteral("radio.zr540"));
    writeFile(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));

    ASSERT_TRUE(writeFileAtomically(target, "new text", journal));
    EXPECT_EQ(readFile(target), "new text");
    EXPECT_EQ(filesIn(folder.path()), QStringList {QStringLiteral("radio.zr540")});
    EXPECT_TRUE(filesIn(journal).isEmpty()) << filesIn(journal).join(u' ').toStdString();
#ifndef Q_OS_WIN
    // The new file keeps the old one's permissions, not those a new file gets.
    const QFile::Permissions kept = QFile::permissions(target);
    EXPECT_TRUE(kept.testFlag(QFile::WriteOwner));
    EXPECT_FALSE(kept.testFlag(QFile::ReadGroup) || kept.testFlag(QFile::ReadOther));
#endif
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndNoTemporary)
{
    QTemporaryDir folder;
    const QString gone = folder.filePath(QStringLiteral("no-such-folder/radio.zr540"));
    const auto written = writeFileAtomically(gone, "text", folder.filePath(QStringLiteral("journal")));
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().starts_with(gone.toStdString() + ": cannot write: ")) << written.error();
    EXPECT_TRUE(filesIn(folder.filePath(QStringLiteral("journal"))).isEmpty());
}

TEST(AtomicFile, TheCleanUpRemovesOnlyTheTemporaryFilesOfEndedWrites)
{
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("journal"));
    const QString userFiles = folder.filePath(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(userFiles));
    const QString leftOver = userFiles + QStringLiteral("/.radio.zr540.1f2e.zr540-saving");
    leaveEntryOfEndedWrite(journal, QStringLiteral("ended"), leftOver);
    if (::testing::Test::IsSkipped())
        return;
    // An ended write whose note names a file the program did not write: left alone.
    const QString precious = userFiles + QStringLiteral("/precious.zr540");
    leaveEntryOfEndedWrite(journal, QStringLiteral("misnamed"), precious);
    // A write still running (its lock held here): left alone until it ends.
    const QString running = userFiles + QStringLiteral("/.other.zr540.77.zr540-saving");
    writeFile(running, "being written");
    writeFile(journal + QStringLiteral("/running.note"), running.toUtf8());
    QLockFile held(journal + QStringLiteral("/running.lock"));
    ASSERT_TRUE(held.tryLock(0));

    EXPECT_EQ(removeUnfinishedWrites(journal), 1);
    EXPECT_FALSE(QFile::exists(leftOver));
    EXPECT_TRUE(QFile::exists(precious));
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_EQ(filesIn(journal), (QStringList {QStringLiteral("running.lock"), QStringLiteral("running.note")}));

    held.unlock();
    EXPECT_EQ(removeUnfinishedWrites(journal), 1);
    EXPECT_FALSE(QFile::exists(running));
    EXPECT_TRUE(filesIn(journal).isEmpty());
}

} // namespace
