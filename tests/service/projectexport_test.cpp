// The project export against a local service: the archive unpacked into the chosen folder,
// the chooser and write failures, and the busy flag ending as soon as the write starts. The
// faults of the service's answer are in the export fault table.
#include "editormodel.h"
#include "exportrecorder.h"
#include "generationclient.h"
#include "localserver.h"
#include "projectexport.h"
#include "testarchive.h"
#include "testhost.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zr::service {
namespace {

using test::ExportRecorder;
using test::LocalServer;
using test::TestHost;
using test::waitUntil;

// Runs the export flow against a scripted local server and a fake folder chooser, then compares
// the recorded events, in order, with the expected list. A test queues its server answer and
// chooser result first, builds the recorder, and then calls start(), because the recorder hears
// only signals sent after it has connected. What to wait for depends on the path: a write ends the
// busy flag before its message appears, while a failed request or a cancelled chooser shows the
// message first. The fixture's model is started, so its flow has parameters to send.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are built in the order declared. The client needs the host's channel and the server's
// address, and the flow needs the model and the client, so moving a declaration can hand a
// constructor an object that does not exist yet.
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

TEST_F(ProjectExportTest, UnpacksTheProjectIntoTheChosenFolderAndRemovesTheArchive)
{
    // One entry lies in a subfolder, so unpacking has to create Project, and the other holds
    // non-ASCII text, which has to come out byte for byte.
    const std::string archive = test::makeZip({{"Project/main.c", "int main(void) { return 0; }\n"},
                                               {"readme.txt", "工程说明\n"}});
    server.script("downloadKeilProject", {{200, "application/zip", archive}});
    const QString chosen = folder(QStringLiteral("我的 工程 output"));
    // This file has the name the flow uses for its own archive, so the export must cope with a
    // leftover from an earlier run. It is closed before the start so that its bytes are on disk
    // and no handle stays open.
    QFile stale(QDir(chosen).filePath(QStringLiteral("temp.zip")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly) && stale.write("an older archive") > 0);
    stale.close();
    host.dialogs().folders.push_back(chosen);
    ExportRecorder recorder(flow);

    flow.start();
    // Waits for the message and not for the busy flag, which drops before unpacking. A wait on the
    // flag could compare the events while three log lines and the success message are still to
    // come.
    ASSERT_TRUE(waitUntil([&] { return !recorder.messages().isEmpty(); }));

    // The logged path joins the folder and the name with the platform's separator, so the expected
    // text is built the same way and not with filePath(), which uses a slash.
    const QString archivePath = chosen + QDir::separator() + QStringLiteral("temp.zip");
    // Busy ends when the write starts, before unpacking and the success message.
    EXPECT_EQ(recorder.events, (QStringList {"busy on", "log: filePath " + chosen, "busy off",
                                             "log: 导出成功 " + archivePath, "log: extractZip " + chosen,
                                             "log: ZIP 文件解压成功", "success: 导出成功！"}));
    EXPECT_EQ(readFile(QDir(chosen).filePath("Project/main.c")), QByteArray("int main(void) { return 0; }\n"));
    EXPECT_EQ(readFile(QDir(chosen).filePath("readme.txt")), QByteArray("工程说明\n"));
    EXPECT_FALSE(QFile::exists(archivePath));
    // The folder chooser: one folder, no title, no start folder.
    ASSERT_EQ(host.dialogs().opened.size(), 1u);
    const auto& options = host.dialogs().opened.front();
    EXPECT_TRUE(options.directory);
    EXPECT_FALSE(options.multiple);
    EXPECT_TRUE(options.title.isEmpty());
    EXPECT_TRUE(options.defaultPath.isEmpty());
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    // The model has not changed since the start, so building the request again gives the body that
    // should have been sent.
    EXPECT_EQ(requests[0].body, model.buildGenerationRequest());
}

TEST_F(ProjectExportTest, CancellingTheChooserWritesNothing)
{
    server.script("downloadKeilProject", {{200, "application/zip", test::makeZip({{"a.txt", "a"}})}});
    // An empty optional is the chooser's answer for a cancel. The server still has a good archive
    // ready, so the cancel alone ends the export.
    host.dialogs().folders.push_back(std::nullopt);
    ExportRecorder recorder(flow);

    flow.start();
    // Here "busy off" is the last event, so the flag marks the end. This relies on start() having
    // raised it before returning.
    ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));

    EXPECT_EQ(recorder.events, (QStringList {"busy on", "error: 已取消导出!", "busy off"}));
    EXPECT_TRUE(QDir(scratch.path()).isEmpty());
}

// Rows of the failure table that end with an error message while the busy flag is set.
TEST_F(ProjectExportTest, ARequestOrChooserFailureShowsTheErrorAndClearsBusy)
{
    // The chooser's command now answers with an error, which is a different path from a cancel:
    // the text is logged and shown with the failure prefix.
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
    // Nothing listens on this port, so the connection is refused. The second host has its own
    // dialog record, which keeps the check for an unopened chooser apart from the first half.
    GenerationClient refused(other.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort()));
    ProjectExport offline(other.channel(), model, refused);
    ExportRecorder recorder(offline);
    offline.start();
    ASSERT_TRUE(waitUntil([&] { return !offline.isBusy(); }));
    ASSERT_EQ(recorder.messages().size(), 1);
    // The exact wording comes from the network layer. The test cuts off the known prefix, checks
    // for one word, and then uses the rest to build the full expected list.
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
    // The path is put together without folder(), which would create it, so opening the archive for
    // writing fails.
    host.dialogs().folders.push_back(chosen);
    ExportRecorder recorder(flow);

    flow.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.messages().isEmpty(); }));

    const QString archivePath = chosen + QDir::separator() + QStringLiteral("temp.zip");
    // Stops here if the count differs, since entries 3 and 4 are read by index below.
    ASSERT_EQ(recorder.events.size(), 5);
    EXPECT_EQ(recorder.events.mid(0, 3), (QStringList {"busy on", "log: filePath " + chosen, "busy off"}));
    const QString shown = recorder.events[4];
    EXPECT_TRUE(shown.startsWith("error: 导出失败:cannot write " + archivePath)) << shown.toStdString();
    // The log line and the message must carry the same reason, whatever the system adds after the
    // path.
    EXPECT_EQ(recorder.events[3], "log: 导出失败 " + shown.mid(QStringLiteral("error: 导出失败:").size()));
}

TEST_F(ProjectExportTest, AnEmptyListSendsNothing)
{
    // This model is not started, unlike the fixture's, so it has no saved parameters to export.
    config::EditorModel unsaved;
    ProjectExport unsavedFlow(host.channel(), unsaved, client);
    ExportRecorder recorder(unsavedFlow);

    unsavedFlow.start();

    // There is no wait: the refusal comes from within start(), and the busy flag is not raised.
    EXPECT_EQ(recorder.events, QStringList {QStringLiteral("error: 请先保存参数!")});
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(host.dialogs().opened.empty());
}

} // namespace
} // namespace zr::service
