// The project export against a local service: the archive unpacked into the chosen folder
// under a name that is none of the user's files, the chooser and write failures, and the
// busy flag ending as soon as the write starts. The faults of the service's answer are in
// the export fault table.
#include "config/editormodel.h"
#include "tests/flows/support/exportrecorder.h"
#include "flows/generationclient.h"
#include "tests/flows/support/localserver.h"
#include "flows/projectexport.h"
#include "tests/flows/support/testarchive.h"
#include "tests/flows/support/testhost.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zr::flows {
namespace {

using test::ExportRecorder;
using test::LocalServer;
using test::TestHost;
using test::waitUntil;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProjectExportTest : public ::testing::Test {
protected:
    ProjectExportTest() : client(host.channel(), server.baseUrl()), flow(host.channel(), model, client)
    {
        model.start();
    }

    // A fresh folder inside the temporary one.
    QString folder(const QString& name)
    {
        const QString path = QDir(scratch.path()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    TestHost host;
    LocalServer server;
    config::EditorModel model;
    GenerationClient client;
    ProjectExport flow;
    QTemporaryDir scratch;
};

// The archive is written as "temp.zip", or under a fresh name when the user has a file of
// that name in the folder, which is then neither overwritten nor removed.
TEST_F(ProjectExportTest, UnpacksTheProjectIntoTheChosenFolderAndRemovesTheArchive)
{
    struct Row {
        const char* name;
        QString folderName;
        QByteArray usersOwn; // the user's "temp.zip", if any
        QString archiveName; // a pattern
    };
    const Row rows[] {
        {"a folder without temp.zip", QStringLiteral("我的 工程 output"), {}, QStringLiteral("temp\\.zip")},
        {"a folder with the user's temp.zip", QStringLiteral("已有 temp.zip"), "the user's own archive",
         QStringLiteral("temp-[0-9a-f]{8}\\.zip")},
    };
    const std::string archive = test::makeZip({{"Project/main.c", "int main(void) { return 0; }\n"},
                                               {"readme.txt", "工程说明\n"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.script("downloadKeilProject", {{200, "application/zip", archive}});
        const QString chosen = folder(row.folderName);
        const QString usersOwn = QDir(chosen).filePath(QStringLiteral("temp.zip"));
        if (!row.usersOwn.isEmpty()) {
            QFile own(usersOwn);
            ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write(row.usersOwn) > 0);
        }
        host.dialogs().folders.push_back(chosen);
        host.dialogs().opened.clear();
        ProjectExport rowFlow(host.channel(), model, client);
        ExportRecorder recorder(rowFlow);

        rowFlow.start();
        ASSERT_TRUE(waitUntil([&] { return !recorder.messages().isEmpty(); }));

        // Busy ends when the write starts, before unpacking and the success message.
        ASSERT_EQ(recorder.events.size(), 7) << recorder.events.join('\n').toStdString();
        const QString written = recorder.events[3].mid(QStringLiteral("log: 导出成功 ").size());
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(chosen + QLatin1Char('/')) + row.archiveName + "$")
                        .match(written)
                        .hasMatch())
            << written.toStdString();
        EXPECT_EQ(recorder.events, (QStringList {"busy on", "log: filePath " + chosen, "busy off",
                                                 "log: 导出成功 " + written, "log: extractZip " + chosen,
                                                 "log: ZIP 文件解压成功", "success: 导出成功！ " + QDir::toNativeSeparators(chosen)}));
        EXPECT_EQ(readFile(QDir(chosen).filePath("Project/main.c")), QByteArray("int main(void) { return 0; }\n"));
        EXPECT_EQ(readFile(QDir(chosen).filePath("readme.txt")), QByteArray("工程说明\n"));
        EXPECT_FALSE(QFile::exists(written));
        EXPECT_EQ(QFile::exists(usersOwn), !row.usersOwn.isEmpty());
        if (!row.usersOwn.isEmpty())
            EXPECT_EQ(readFile(usersOwn), row.usersOwn);
        // The folder chooser: one folder, no title, no start folder.
        ASSERT_EQ(host.dialogs().opened.size(), 1u);
        const auto& options = host.dialogs().opened.front();
        EXPECT_TRUE(options.directory);
        EXPECT_FALSE(options.multiple);
        EXPECT_TRUE(options.title.isEmpty());
        EXPECT_TRUE(options.defaultPath.isEmpty());
    }
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, model.buildGenerationRequest());
}

TEST_F(ProjectExportTest, CancellingTheChooserWritesNothing)
{
    server.script("downloadKeilProject", {{200, "application/zip", test::makeZip({{"a.txt", "a"}})}});
    host.dialogs().folders.push_back(std::nullopt);
    ExportRecorder recorder(flow);

    flow.start();
    ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));

    EXPECT_EQ(recorder.events, (QStringList {"busy on", "error: 已取消导出!", "busy off"}));
    EXPECT_TRUE(QDir(scratch.path()).isEmpty());
}

// Rows of the failure table that end with an error message while the busy flag is set.
TEST_F(ProjectExportTest, ARequestOrChooserFailureShowsTheErrorAndClearsBusy)
{
    host.channel().registerCommand(QStringLiteral("dialog.open"), {}, [](const QJsonObject&, host::Answer answer) {
        answer(Error("no display for the chooser"));
    });
    server.script("downloadKeilProject", {{200, "application/zip", test::makeZip({{"a.txt", "a"}})}});
    {
        ExportRecorder recorder(flow);
        flow.start();
        ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));
        EXPECT_EQ(recorder.events, (QStringList {"busy on", "log: error no display for the chooser",
                                                 "error: 导出失败:no display for the chooser", "busy off"}));
    }

    // The service cannot be reached: the chooser never opens.
    TestHost other;
    GenerationClient refused(other.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort()));
    ProjectExport offline(other.channel(), model, refused);
    ExportRecorder recorder(offline);
    offline.start();
    ASSERT_TRUE(waitUntil([&] { return !offline.isBusy(); }));
    ASSERT_EQ(recorder.messages().size(), 1);
    const QString error = recorder.messages().first().mid(QStringLiteral("error: 导出失败:").size());
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    EXPECT_EQ(recorder.events, (QStringList {"busy on", "log: error " + error, "error: 导出失败:" + error, "busy off"}));
    EXPECT_TRUE(other.dialogs().opened.empty());
}

TEST_F(ProjectExportTest, AFailedWriteShowsTheErrorAfterBusyHasEnded)
{
    server.script("downloadKeilProject", {{200, "application/zip", test::makeZip({{"a.txt", "a"}})}});
    // A folder that vanished after it was chosen.
    const QString chosen = QDir(scratch.path()).filePath(QStringLiteral("gone"));
    host.dialogs().folders.push_back(chosen);
    ExportRecorder recorder(flow);

    flow.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.messages().isEmpty(); }));

    const QString archivePath = chosen + QStringLiteral("/temp.zip");
    ASSERT_EQ(recorder.events.size(), 5);
    EXPECT_EQ(recorder.events.mid(0, 3), (QStringList {"busy on", "log: filePath " + chosen, "busy off"}));
    const QString shown = recorder.events[4];
    EXPECT_TRUE(shown.startsWith("error: 导出失败:cannot write " + archivePath)) << shown.toStdString();
    EXPECT_EQ(recorder.events[3], "log: 导出失败 " + shown.mid(QStringLiteral("error: 导出失败:").size()));
}

TEST_F(ProjectExportTest, AnEmptyListSendsNothing)
{
    config::EditorModel unsaved;
    ProjectExport unsavedFlow(host.channel(), unsaved, client);
    ExportRecorder recorder(unsavedFlow);

    unsavedFlow.start();

    EXPECT_EQ(recorder.events, QStringList {QStringLiteral("error: 请先保存参数!")});
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(host.dialogs().opened.empty());
}

} // namespace
} // namespace zr::flows
