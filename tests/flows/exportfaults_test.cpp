// The faults an export can meet on the way from the service to the user's folder, each row
// run through both exports against a local stand-in service. Every row checks the message
// shown, the header text kept under `headerFile`, and the exact files left in the folder
// the chooser would give, the user's own among them unchanged. No fault may pass as a
// result, and none may go untold.
#include "config/editormodel.h"
#include "tests/flows/support/exportrecorder.h"
#include "flows/generationclient.h"
#include "flows/headerexport.h"
#include "host/hostcalls.h"
#include "host/internal/httpservice.h"
#include "tests/flows/support/localserver.h"
#include "flows/projectexport.h"
#include "tests/flows/support/testarchive.h"
#include "tests/flows/support/testhost.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zr::flows {
namespace {

using test::ExportRecorder;
using test::LocalServer;
using test::ScriptedAnswer;
using test::TestHost;
using test::waitUntil;

const QString kEarlierHeader = QStringLiteral("/* the header of an earlier export */\n");
const QString kPartialNote = QStringLiteral("（所选文件夹中可能留有部分工程文件）");

// Our service's rejection, as it writes it.
const std::string kRejection = "/*\n * zr540-gen-service: request rejected\n *\n *   txLen: has no value\n */\n";

// An archive whose second entry fails its CRC-32 check: its stored data is changed after
// the archive was made, so the container still opens.
std::string archiveFailingInItsSecondEntry()
{
    std::string archive = test::makeZip({{"Project/main.c", "int main(void) { return 0; }\n"},
                                         {"Project/second.c", "the second entry's data\n"}},
                                        test::ZipMethod::Store);
    const auto at = archive.find("second entry's data");
    archive[at] = 'S';
    return archive;
}

// Files below `folder`, relative and sorted.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Where a message pattern names the note that the service gave no answer.
const QString kNoAnswerNote = QStringLiteral("<no answer note>");

struct FaultRow {
    const char* name;
    ScriptedAnswer answer; // ignored when the port is refused
    bool refused = false;
    // Each message is matched whole; an empty pattern: no message at all.
    QString headerMessage;
    QString projectMessage;
    // The header export takes a 2xx text as the header; otherwise the earlier text stays.
    bool headerTaken = false;
    bool chooserOpens = false;
    QStringList filesLeft;
    // Files of the user's own in the chosen folder before the export: they stay as they were.
    std::vector<std::pair<QString, QByteArray>> userFiles = {};
    bool projectSucceeds = false;
};

class ExportFaultTest : public ::testing::Test {
protected:
    ExportFaultTest() { model.start(); }

    QString baseUrlOf(const FaultRow& row) const
    {
        return row.refused ? QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort()) : server.baseUrl();
    }

    void storeEarlierHeader()
    {
        bool stored = false;
        QObject context;
        host::HostCalls(host.channel()).setItem(QStringLiteral("headerFile"), kEarlierHeader, &context,
                                                [&stored](const zr::Result<void>& done) { stored = done.has_value(); });
        ASSERT_TRUE(waitUntil([&stored] { return stored; }));
    }

    TestHost host;
    LocalServer server;
    config::EditorModel model;
    QTemporaryDir scratch;
};

void expectMessage(const QStringList& shown, const QString& pattern, const char* row, const char* flow,
                   const QString& kind = QStringLiteral("error: "))
{
    if (pattern.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << row << ", " << flow << ": " << shown.join('\n').toStdString();
        return;
    }
    ASSERT_EQ(shown.size(), 1) << row << ", " << flow << ": " << shown.join('\n').toStdString();
    const QString text = shown.first().mid(kind.size());
    EXPECT_TRUE(shown.first().startsWith(kind) && QRegularExpression(pattern).match(text).hasMatch())
        << row << ", " << flow << ": " << shown.first().toStdString() << "\n  does not match " << kind.toStdString()
        << pattern.toStdString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST_F(ExportFaultTest, EveryFaultIsToldAndLeavesOnlyWhatItMust)
{
    const QString notZip = QRegularExpression::escape(QStringLiteral("导出失败:the service's answer is not a ZIP archive"));
    const std::string emptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    const std::vector<FaultRow> rows {
        {"status 400 with our service's rejection", {400, "text/plain; charset=utf-8", kRejection}, false,
         "^生成头文件失败:HTTP 400: zr540-gen-service: request rejected; txLen: has no value$",
         "^导出失败:HTTP 400: zr540-gen-service: request rejected; txLen: has no value$"},
        {"status 500 with a text body", {500, "text/plain", "internal error\n  while generating\n"}, false,
         "^生成头文件失败:HTTP 500: internal error; while generating$",
         "^导出失败:HTTP 500: internal error; while generating$"},
        {"status 500 with an empty archive", {500, "application/zip", emptyArchive}, false,
         "^生成头文件失败:HTTP 500$", "^导出失败:HTTP 500$"},
        {"200 with a body that is no ZIP archive", {200, "text/plain", "this is no archive"}, false,
         QString(), "^" + notZip + "$", true},
        {"200 with an archive failing in its second entry", {200, "application/zip", archiveFailingInItsSecondEntry()},
         false, QString(),
         "^导出失败:.*CRC-32 mismatch.*" + QRegularExpression::escape(kPartialNote) + "$", true, true,
         // The first entry stays, the second as it was written; the archive goes.
         {"Project/main.c", "Project/second.c"}},
        // A failure on the network says what to do: the service at the tool's address does not
        // answer, and what starts it.
        {"connection refused", {}, true, "^生成头文件失败:Connection refused" + kNoAnswerNote + "$",
         "^导出失败:Connection refused" + kNoAnswerNote + "$"},
        {"connection cut mid-body", {200, "application/zip", test::makeZip({{"a.c", std::string(4000, 'a')}}), 40},
         false, "^生成头文件失败:.+" + kNoAnswerNote + "$", "^导出失败:.+" + kNoAnswerNote + "$"},
        // The archive is written under a name of its own and removed; the user's file stays.
        {"a user's temp.zip beside a good archive",
         {200, "application/zip", test::makeZip({{"Project/main.c", "int main(void) { return 0; }\n"}})}, false,
         QString(), "^导出成功！ .+$", true, true, {"Project/main.c", "temp.zip"},
         {{"temp.zip", "the user's own archive"}}, true},
        {"a user's temp.zip beside an archive failing in its second entry",
         {200, "application/zip", archiveFailingInItsSecondEntry()}, false, QString(),
         "^导出失败:.*CRC-32 mismatch.*" + QRegularExpression::escape(kPartialNote) + "$", true, true,
         {"Project/main.c", "Project/second.c", "temp.zip"}, {{"temp.zip", "the user's own archive"}}},
    };

    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        server.script("queryHeaderFile", {row.answer});
        server.script("downloadKeilProject", {row.answer});
        const QString baseUrl = baseUrlOf(row);
        GenerationClient client(host.channel(), baseUrl);
        const QString noAnswerNote = QRegularExpression::escape(ui::Notices::serviceUnreachableNote(baseUrl));
        const QString chosen = QDir(scratch.path()).filePath(QString::fromLatin1(row.name));
        ASSERT_TRUE(QDir().mkpath(chosen));
        for (const auto& [name, bytes] : row.userFiles) {
            QFile own(QDir(chosen).filePath(name));
            ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write(bytes) == bytes.size());
        }

        storeEarlierHeader();
        HeaderExport header(host.channel(), model, client);
        QSignalSpy preview(&header, &HeaderExport::previewRequested);
        {
            ExportRecorder recorder(header);
            header.start();
            ASSERT_TRUE(waitUntil([&] { return !header.isBusy(); }));
            expectMessage(recorder.messages(), QString(row.headerMessage).replace(kNoAnswerNote, noAnswerNote), row.name,
                          "header");
        }
        const QString taken = host::decodeHttpText(QByteArray::fromStdString(row.answer.body),
                                                   QByteArray::fromStdString(row.answer.contentType));
        EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), row.headerTaken ? taken : kEarlierHeader);
        EXPECT_EQ(preview.count(), row.headerTaken ? 1 : 0);

        host.dialogs().folders = {chosen};
        host.dialogs().opened.clear();
        ProjectExport project(host.channel(), model, client);
        ExportRecorder recorder(project);
        project.start();
        ASSERT_TRUE(waitUntil([&] { return !recorder.messages().isEmpty(); }));
        expectMessage(recorder.messages(), QString(row.projectMessage).replace(kNoAnswerNote, noAnswerNote), row.name,
                      "project", row.projectSucceeds ? QStringLiteral("success: ") : QStringLiteral("error: "));
        EXPECT_FALSE(project.isBusy());
        EXPECT_EQ(host.dialogs().opened.size(), row.chooserOpens ? 1u : 0u);
        EXPECT_EQ(filesIn(chosen), row.filesLeft);
        for (const auto& [name, bytes] : row.userFiles)
            EXPECT_EQ(readFile(QDir(chosen).filePath(name)), bytes) << name.toStdString();
        // The project export never touches the stored header.
        EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), row.headerTaken ? taken : kEarlierHeader);
    }
}

} // namespace
} // namespace zr::flows
