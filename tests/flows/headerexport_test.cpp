// The header export against a local service: the answer stored under `headerFile` and the
// preview asked for, failures shown with their prefix, and the guard.
#include "config/editormodel.h"
#include "tests/flows/support/exportrecorder.h"
#include "flows/generationclient.h"
#include "flows/headerexport.h"
#include "tests/flows/support/localserver.h"
#include "tests/flows/support/testhost.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zr::flows {
namespace {

using test::ExportRecorder;
using test::LocalServer;
using test::TestHost;
using test::waitUntil;

// Every test gets a new fixture, so scripts, stored text and recorded requests start empty. The
// client and the flow are built inside the tests, since the base URL and the registered commands
// differ between them.
class HeaderExportTest : public ::testing::Test {
protected:
    // An export needs a started model. With one that was never started, `start()` of the flow ends
    // in a notice and sends nothing, as the last test shows.
    HeaderExportTest() { model.start(); }

    // Runs one export to its end: the busy flag back off, or a message without it.
    void runExport(HeaderExport& flow, ExportRecorder& recorder)
    {
        // The count is taken before the start, so events left by an earlier run on the same
        // recorder cannot end the wait. It also covers a flow that finishes inside `start()`,
        // where the busy flag is already off at the first check.
        const qsizetype before = recorder.events.size();
        flow.start();
        // A failed assertion here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(waitUntil([&] { return !flow.isBusy() && recorder.events.size() > before; }));
    }

    TestHost host;
    LocalServer server;
    config::EditorModel model;
};

TEST_F(HeaderExportTest, StoresTheAnswerAndAsksForThePreview)
{
    // CRLF line ends, an ampersand and comment signs would show any conversion on the way from the
    // answer to the store.
    const std::string header = "#include <stdint.h>\r\n/* a & b */\r\n#define REG 0x1F\r\n";
    server.script("queryHeaderFile", {{200, "text/plain", header}});
    GenerationClient client(host.channel(), server.baseUrl());
    HeaderExport flow(host.channel(), model, client);
    ExportRecorder recorder(flow);
    // The preview goes into the recorder's own list, which fixes its place among the other events:
    // after the request is logged and before busy ends.
    QObject::connect(&flow, &HeaderExport::previewRequested, [&recorder] { recorder.events << "preview"; });

    runExport(flow, recorder);

    EXPECT_EQ(recorder.events, (QStringList {"busy on", "log: postUrl " + server.baseUrl() + "queryHeaderFile",
                                             "preview", "busy off"}));
    EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), QString::fromStdString(header));
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    // The model is unchanged since the export, so building the request again gives the body that
    // was sent.
    EXPECT_EQ(requests[0].body, model.buildGenerationRequest());
}

// The answer is handed over while it is stored, ahead of the preview; a failed store still
// keeps the preview hidden, and a failed request hands nothing over.
TEST_F(HeaderExportTest, HandsTheAnswerOverWhileItIsStored)
{
    struct Row {
        const char* name;
        bool storeFails;
        bool serviceAnswers;
        QStringList expected;
    };
    const std::vector<Row> rows {
        {"stored", false, true, {"answered: #define A 1\r\n", "preview"}},
        {"store failed", true, true, {"answered: #define A 1\r\n"}},
        {"no answer", false, false, {}},
    };
    for (const Row& row : rows) {
        TestHost rowHost;
        // The replacement must be registered before the export runs. It fails only the storing, so
        // the answer has already arrived and `answered` is still expected.
        if (row.storeFails)
            rowHost.channel().registerCommand(QStringLiteral("storage.setItem"), {},
                                              [](const QJsonObject&, host::Answer answer) { answer(Error("disk full")); });
        if (row.serviceAnswers)
            server.script("queryHeaderFile", {{200, "text/plain", "#define A 1\r\n"}});
        // The row without an answer points its client at a closed port, so it never reaches the
        // local server or the script left there by the row before.
        GenerationClient client(rowHost.channel(),
                                row.serviceAnswers ? server.baseUrl()
                                                   : QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort()));
        HeaderExport flow(rowHost.channel(), model, client);
        ExportRecorder recorder(flow);
        // A separate list keeps busy and log events out of the comparison, leaving just the order
        // of the two signals.
        QStringList seen;
        QObject::connect(&flow, &HeaderExport::answered, [&seen](const QString& header) { seen << "answered: " + header; });
        QObject::connect(&flow, &HeaderExport::previewRequested, [&seen] { seen << "preview"; });

        runExport(flow, recorder);

        EXPECT_EQ(seen, row.expected) << row.name;
    }
}

TEST_F(HeaderExportTest, ShowsTheFailureAndKeepsTheStoredTextAndThePreviewHidden)
{
    struct Row {
        const char* name;
        QString baseUrl;
        QString expectedMessage; // empty: only the prefix is known exactly
    };
    const QString refusedBase = QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort());
    const std::vector<Row> rows {
        {"scheme refused", QStringLiteral("file:///tmp/zr540/"),
         QStringLiteral("生成头文件失败:url not allowed on the configured scope: file:///tmp/zr540/queryHeaderFile")},
        {"connection refused", refusedBase, QString()},
    };
    // The text of an earlier export.
    server.script("queryHeaderFile", {{200, "text/plain", "earlier"}});
    {
        // The block ends this recorder before the rows create theirs, because recorders share one
        // message handler.
        GenerationClient client(host.channel(), server.baseUrl());
        HeaderExport flow(host.channel(), model, client);
        ExportRecorder recorder(flow);
        runExport(flow, recorder);
    }
    for (const Row& row : rows) {
        GenerationClient client(host.channel(), row.baseUrl);
        HeaderExport flow(host.channel(), model, client);
        ExportRecorder recorder(flow);
        QSignalSpy preview(&flow, &HeaderExport::previewRequested);

        runExport(flow, recorder);

        ASSERT_EQ(recorder.messages().size(), 1) << row.name;
        // Cutting off the recorder's own "error: " leaves the text as the user sees it.
        const QString shown = recorder.messages().first().mid(QStringLiteral("error: ").size());
        // The wording of a refused connection is not fixed here, so that row checks the prefix and
        // the word "refused".
        if (row.expectedMessage.isEmpty())
            EXPECT_TRUE(shown.startsWith(QStringLiteral("生成头文件失败:")) && shown.contains("refused")) << row.name;
        else
            EXPECT_EQ(shown, row.expectedMessage) << row.name;
        // The log carries the tag and the bare error; the message the prefix and the error.
        EXPECT_TRUE(recorder.logLines().contains(QStringLiteral("生成头文件失败 ") + shown.mid(QStringLiteral("生成头文件失败:").size()))) << row.name;
        EXPECT_EQ(recorder.events.last(), QStringLiteral("busy off")) << row.name;
        EXPECT_EQ(preview.count(), 0) << row.name;
        // The earlier text survives, so a failed request neither clears nor replaces what was
        // stored.
        EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), QStringLiteral("earlier")) << row.name;
    }
}

TEST_F(HeaderExportTest, ShowsTheStoreFailure)
{
    server.script("queryHeaderFile", {{200, "text/plain", "header"}});
    // Here the request succeeds and only the store fails, yet the message carries the same prefix
    // as a failed request.
    host.channel().registerCommand(QStringLiteral("storage.setItem"), {}, [](const QJsonObject&, host::Answer answer) {
        answer(Error("disk full"));
    });
    GenerationClient client(host.channel(), server.baseUrl());
    HeaderExport flow(host.channel(), model, client);
    ExportRecorder recorder(flow);
    QSignalSpy preview(&flow, &HeaderExport::previewRequested);

    runExport(flow, recorder);

    EXPECT_EQ(recorder.messages(), QStringList {QStringLiteral("error: 生成头文件失败:disk full")});
    EXPECT_EQ(recorder.events.last(), QStringLiteral("busy off"));
    EXPECT_EQ(preview.count(), 0);
}

TEST_F(HeaderExportTest, TwoExportsLeaveOnlyTheSecondAnswer)
{
    // The first answer is longer than the second, so a store that wrote over it without shortening
    // would leave a visible tail.
    server.script("queryHeaderFile", {{200, "text/plain", "first answer, long enough to be noticed"},
                                      {200, "text/plain", "second"}});
    GenerationClient client(host.channel(), server.baseUrl());
    HeaderExport flow(host.channel(), model, client);
    ExportRecorder recorder(flow);
    QSignalSpy preview(&flow, &HeaderExport::previewRequested);

    runExport(flow, recorder);
    // Another selected row changes the generated request. The differing bodies below prove that
    // each start builds its request anew from the model.
    model.selectRow(1);
    runExport(flow, recorder);

    EXPECT_EQ(preview.count(), 2);
    EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), QStringLiteral("second"));
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].body, requests[1].body);
}

// A request replaced by a newer one must not overwrite the newer answer when it comes late.
TEST_F(HeaderExportTest, DropsTheAnswerOfAReplacedRequest)
{
    std::vector<host::Answer> pending;
    // Requests stop at this handler and never reach the local server. Keeping the answer callbacks
    // lets the test choose the order in which they are answered.
    host.channel().registerCommand(QStringLiteral("http.send"), {}, [&pending](const QJsonObject&, host::Answer answer) {
        pending.push_back(answer);
    });
    GenerationClient client(host.channel(), server.baseUrl());
    HeaderExport flow(host.channel(), model, client);
    QSignalSpy preview(&flow, &HeaderExport::previewRequested);
    flow.start();
    // Waiting for the first request before starting again ties index 0 to the old request and
    // index 1 to the new one.
    ASSERT_TRUE(waitUntil([&] { return pending.size() == 1; }));
    flow.start();
    ASSERT_TRUE(waitUntil([&] { return pending.size() == 2; }));

    const auto answer = [](const char* text) {
        return QJsonValue(QJsonObject {{QStringLiteral("status"), 200}, {QStringLiteral("data"), QString::fromUtf8(text)}});
    };
    // The newer request is answered first and its preview awaited, so "new" is stored before "old"
    // arrives.
    pending[1](answer("new"));
    ASSERT_TRUE(waitUntil([&] { return preview.count() == 1; }));
    pending[0](answer("old"));
    // The read goes through the event loop after the late answer.
    EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), QStringLiteral("new"));
    // Still one: the late answer asked for no second preview, although the read above gave the
    // event loop time to deliver it.
    EXPECT_EQ(preview.count(), 1);
    EXPECT_FALSE(flow.isBusy());
}

TEST_F(HeaderExportTest, AnEmptyListSendsNothing)
{
    config::EditorModel unsaved;
    GenerationClient client(host.channel(), server.baseUrl());
    HeaderExport flow(host.channel(), unsaved, client);
    ExportRecorder recorder(flow);

    // `runExport` is not needed, as the guard acts within `start()`. The single event also shows
    // that busy was never switched on.
    flow.start();

    EXPECT_FALSE(flow.isBusy());
    EXPECT_EQ(recorder.events, QStringList {QStringLiteral("error: 请先保存参数!")});
    EXPECT_TRUE(server.received().empty());
}

} // namespace
} // namespace zr::flows
