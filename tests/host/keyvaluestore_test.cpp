// The views' store: values written on the store's own thread are seen by every later read,
// in the order they were set; a write that cannot be made says why; and a damaged file is
// kept aside with every key it held instead of being written over.
#include "host/hostservices.h"
#include "tests/host/support/hosttestsupport.h"
#include "host/keyvaluestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace zr::host;
using zr::host::testing::call;
using zr::host::testing::ScriptedDialogs;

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

// The files of the profile folder other than the store's own.
QStringList damagedCopiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("localstorage.json.damaged-*")}, QDir::Files);
}

} // namespace

TEST(KeyValueStore, ValuesSetAsideAreReadBackInTheOrderTheyWereSet)
{
    QTemporaryDir root;
    std::atomic<int> stored = 0;
    const auto count = [&stored](const zr::Result<void>& done) {
        if (done)
            ++stored;
    };
    {
        KeyValueStore store(root.path());
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("first"), count);
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("second"), count);
        store.setAside(QStringLiteral("other"), QStringLiteral("kept"), count);
        // Read at once: the reads wait for the writes on their way.
        EXPECT_EQ(store.get(QStringLiteral("headerFile")), QStringLiteral("second"));
        EXPECT_EQ(store.get(QStringLiteral("other")), QStringLiteral("kept"));
        EXPECT_EQ(stored, 3);
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("last"), count);
        // A value set directly comes after the ones set aside before it.
        EXPECT_TRUE(store.set(QStringLiteral("other"), QStringLiteral("direct")));
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("at the end"), count);
    } // a store that goes finishes its writes first
    EXPECT_EQ(stored, 5);
    KeyValueStore reopened(root.path());
    EXPECT_EQ(reopened.get(QStringLiteral("headerFile")), QStringLiteral("at the end"));
    EXPECT_EQ(reopened.get(QStringLiteral("other")), QStringLiteral("direct"));
}

TEST(KeyValueStore, AValueThatCannotBeStoredIsAFailedCommandThatSaysWhy)
{
    QTemporaryDir root;
    // A file where the profile folder should be.
    QFile taken(root.filePath(QStringLiteral("profile")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    HostServices services({root.filePath(QStringLiteral("appdata")), taken.fileName(), std::make_unique<ScriptedDialogs>()});

    const auto answer = call(services.channel(), QStringLiteral("storage.setItem"),
                             {{QStringLiteral("key"), QStringLiteral("headerFile")}, {QStringLiteral("value"), QStringLiteral("x")}});

    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "the value could not be stored: " + taken.fileName().toStdString()
                                  + ": cannot make the folder: Not a directory");
    EXPECT_EQ(services.store().get(QStringLiteral("headerFile")), std::nullopt);
}

// A store file that cannot be taken is never written over: the store keeps it aside, whole,
// under a name that says so, says so once, and starts afresh; the next start finds a clean
// store and says nothing. A file damaged at the start is found by the start's look at it,
// one damaged while the tool runs by the next read or write.
TEST(KeyValueStore, ADamagedFileIsKeptAsideWithItsKeysAndTheStoreStartsAfresh)
{
    enum class Found { AtTheStart, ByAWrite, ByARead };
    struct Row {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        Found found = Found::AtTheStart;
    };
    const auto oneByteChanged = [](QByteArray b) { return b.replace(b.indexOf(':'), 1, ";"); };
    const Row rows[] {
        {"one byte changed", oneByteChanged},
        {"one byte changed while the tool runs, found by a write", oneByteChanged, Found::ByAWrite},
        {"one byte changed while the tool runs, found by a read", oneByteChanged, Found::ByARead},
        {"cut off halfway", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"a byte that is no UTF-8", [](QByteArray b) { return b.replace(b.indexOf("first"), 1, "\xFF"); }},
        {"a list instead of an object", [](QByteArray) { return QByteArray("[\"recentFiles\"]"); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir profile;
        const QString file = QDir(profile.path()).filePath(QStringLiteral("localstorage.json"));
        {
            KeyValueStore first(profile.path());
            ASSERT_TRUE(first.set(QStringLiteral("recentFiles"), QStringLiteral("[\"/work/radio.zr540\"]")));
            ASSERT_TRUE(first.set(QStringLiteral("headerFile"), QStringLiteral("/* first header */")));
        }
        const QByteArray damaged = row.damage(readFile(file));
        if (row.found == Found::AtTheStart)
            writeFile(file, damaged);

        KeyValueStore store(profile.path());
        QSignalSpy keptAside(&store, &KeyValueStore::keptAside);
        if (row.found != Found::AtTheStart) {
            EXPECT_EQ(store.get(QStringLiteral("recentFiles")), QStringLiteral("[\"/work/radio.zr540\"]"));
            writeFile(file, damaged);
        }
        if (row.found == Found::ByARead)
            EXPECT_EQ(store.get(QStringLiteral("headerFile")), std::nullopt);
        // The next write succeeds, and holds only what was written since.
        std::optional<zr::Result<void>> outcome;
        store.setAside(QStringLiteral("headerFile"), QStringLiteral("/* second header */"),
                       [&outcome](const zr::Result<void>& stored) { outcome = stored; });
        EXPECT_EQ(store.get(QStringLiteral("headerFile")), QStringLiteral("/* second header */"));
        ASSERT_TRUE(outcome.has_value());
        EXPECT_TRUE(*outcome);
        EXPECT_EQ(store.get(QStringLiteral("recentFiles")), std::nullopt);

        // Told once, with the copy that holds every byte of the damaged file.
        QCoreApplication::processEvents();
        ASSERT_EQ(keptAside.count(), 1);
        const QStringList copies = damagedCopiesIn(profile.path());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(keptAside.front().front().toString(), QDir(profile.path()).filePath(copies.front()));
        EXPECT_EQ(readFile(QDir(profile.path()).filePath(copies.front())), damaged);

        KeyValueStore nextStart(profile.path());
        QSignalSpy toldAgain(&nextStart, &KeyValueStore::keptAside);
        EXPECT_EQ(nextStart.get(QStringLiteral("headerFile")), QStringLiteral("/* second header */"));
        EXPECT_TRUE(nextStart.set(QStringLiteral("recentFiles"), QStringLiteral("[]")));
        QCoreApplication::processEvents();
        EXPECT_EQ(toldAgain.count(), 0);
        EXPECT_EQ(damagedCopiesIn(profile.path()).size(), 1);
    }
}

// Two damaged files in the same second each get a copy of their own.
TEST(KeyValueStore, ASecondDamagedFileDoesNotReplaceTheFirstCopy)
{
    QTemporaryDir profile;
    const QString file = QDir(profile.path()).filePath(QStringLiteral("localstorage.json"));
    KeyValueStore store(profile.path());
    writeFile(file, "{\"recentFiles\": ");
    EXPECT_EQ(store.get(QStringLiteral("recentFiles")), std::nullopt);
    writeFile(file, "{\"headerFile\": ");
    EXPECT_EQ(store.get(QStringLiteral("headerFile")), std::nullopt);

    QStringList kept;
    for (const QString& copy : damagedCopiesIn(profile.path()))
        kept << QString::fromUtf8(readFile(QDir(profile.path()).filePath(copy)));
    kept.sort();
    EXPECT_EQ(kept, (QStringList {"{\"headerFile\": ", "{\"recentFiles\": "}));
}
