// Files read up to their reader's limit: a configuration, a register header or an autosave
// far past it is refused by its size without being read whole.
#include "flows/internal/boundedread.h"
#include "flows/autosavefile.h"
#include "flows/documentcontroller.h"
#include "config/configfile.h"
#include "config/editormodel.h"
#include "generator/headerreader.h"
#include "host/keyvaluestore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace zr::flows {
namespace {

// A device without an end, as /dev/zero is, that counts what it gave.
class EndlessDevice final : public QIODevice {
public:
    EndlessDevice() { open(QIODevice::ReadOnly); }
    // With no true size to ask for, the limit can only be kept by counting the bytes as they are
    // read.
    bool isSequential() const override { return true; }
    // Counts what the device was asked for, including bytes that Qt buffers and the reader never
    // returns, so it can exceed the size of the result.
    qint64 served = 0;

protected:
    // Fills every request completely and never reports an end or an error, so a reader that waited
    // for the end would not return.
    qint64 readData(char* data, qint64 size) override
    {
        std::memset(data, 'x', static_cast<std::size_t>(size));
        served += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(BoundedRead, StopsOneBytePastTheLimitAndTakesSmallerFilesWhole)
{
    for (const std::size_t limit : {std::size_t {0}, std::size_t {10}, config::kMaxConfigFileBytes}) {
        SCOPED_TRACE(limit);
        EndlessDevice endless;
        EXPECT_EQ(static_cast<std::size_t>(readUpTo(endless, limit).size()), limit + 1);
        // Qt buffers ahead, but never a whole file's worth past the limit.
        EXPECT_LE(static_cast<std::size_t>(endless.served), limit + 1 + 64 * 1024);
    }
    QByteArray text("twelve bytes");
    // The text has 12 bytes. Limit 11 gives 12 bytes, one more than allowed, which is how a caller
    // sees that the input is too long; limits 12 and 100 also give 12, which is within them.
    for (const std::size_t limit : {std::size_t {11}, std::size_t {12}, std::size_t {100}}) {
        QBuffer buffer(&text);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(readUpTo(buffer, limit), text.left(static_cast<qsizetype>(std::min<std::size_t>(limit + 1, 12))))
            << limit;
    }
    const auto missing = readFileUpTo(QStringLiteral("/nonexistent/folder/a.zr540"), 10);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("/nonexistent/folder/a.zr540: cannot read: ")) << missing.error();
}

class HugeFilesTest : public ::testing::Test {
protected:
    // Writes `start` and then the limit plus 4 MiB of spaces, so the file is past the limit
    // whatever the length of `start`. The file is closed on return, which flushes it before a test
    // opens the path.
    QString writeHuge(const QString& name, const QByteArray& start, std::size_t limit)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        // ASSERT_TRUE can't be used here, as it returns without a value and this function returns
        // a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(start);
        file.write(QByteArray(static_cast<qsizetype>(limit) + 4 * 1024 * 1024, ' '));
        return path;
    }
    QString profile() const { return QDir(dir.path()).filePath(QStringLiteral("profile")); }

    QTemporaryDir dir;
};

// Refused by the readers' own size checks, which see one byte too many; the page keeps its values.
TEST_F(HugeFilesTest, AFileOrHeaderPastItsLimitIsRefusedByItsSize)
{
    config::EditorModel model;
    host::KeyValueStore store(profile());
    DocumentController documents(model, store, profile());
    const config::ConfigDocument before = model.document();

    // The file begins with the model's own document as the tool writes it, so the refusal can't be
    // put down to a foreign beginning.
    const QString file = writeHuge(QStringLiteral("huge.zr540"),
                                   QByteArray::fromStdString(config::writeConfigFile(model.document())),
                                   config::kMaxConfigFileBytes);
    const auto opened = documents.open(file);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().text().find("larger than 1024 KiB"), std::string::npos) << opened.error().text();

    const QString header = writeHuge(QStringLiteral("huge.h"), "#define ZR540_VAL_CONFIG 0x0Eu\n",
                                     generator::kMaxImportedHeaderBytes);
    const auto imported = documents.importHeader(header);
    ASSERT_FALSE(imported);
    EXPECT_NE(imported.error().text().find("larger than 1024 KiB"), std::string::npos) << imported.error().text();

    EXPECT_EQ(model.document(), before);
    EXPECT_FALSE(documents.hasDocument());
    EXPECT_FALSE(documents.isModified());
}

TEST_F(HugeFilesTest, AnAutosaveAndItsNoteAreReadNoFurtherThanTheirLimits)
{
    AutosaveFile autosave = AutosaveFile::newIn(dir.path());
    // An ordinary write first shows that the note is found and read back, so the empty name at the
    // end comes from the note's new content.
    ASSERT_TRUE(autosave.write("{}", QStringLiteral("/work/radio.zr540")));
    EXPECT_EQ(autosave.document(), QStringLiteral("/work/radio.zr540"));
    {
        // Opening with WriteOnly truncates, so the filler replaces what the autosave wrote; the
        // block closes both files before they are read again.
        QFile file(autosave.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(static_cast<qsizetype>(config::kMaxConfigFileBytes) + 4 * 1024 * 1024, ' '));
        // The name must match the one AutosaveFile uses for its note; otherwise the old note would
        // stay and still name radio.zr540.
        QFile note(autosave.path() + QStringLiteral(".document"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QByteArray(4 * 1024 * 1024, 'a'));
    }
    // Unlike opening a document, this read succeeds on an oversized file and hands over limit + 1
    // bytes, leaving the refusal to whoever checks the size.
    const auto read = autosave.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<std::size_t>(read->size()), config::kMaxConfigFileBytes + 1);
    // No path is that long: the note is taken for none.
    EXPECT_EQ(autosave.document(), QString());
    autosave.remove();
}

} // namespace
} // namespace zr::flows
