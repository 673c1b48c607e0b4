// The generation-service client against a local service: request form, one client for the
// run, text decoding, byte answers and refusals.
#include "flows/generationclient.h"
#include "tests/flows/support/localserver.h"
#include "tests/flows/support/testhost.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace zr::flows {
namespace {

using test::LocalServer;
using test::ScriptedAnswer;
using test::TestHost;
using test::waitUntil;

// Turns a callback request into a blocking call: `send` starts it with a callback that stores the
// answer, and the wait ends once one is stored. T cannot be deduced from a lambda, so callers name
// it.
template <typename T>
ServiceResult<T> await(const std::function<void(std::function<void(const ServiceResult<T>&)>)>& send)
{
    // The optional tells "nothing yet" from an answer that is itself a failure. If the wait runs
    // out, the expectation fails and the caller still gets a ServiceFailure instead of reading an
    // empty optional.
    std::optional<ServiceResult<T>> result;
    send([&result](const ServiceResult<T>& answer) { result = answer; });
    EXPECT_TRUE(waitUntil([&result] { return result.has_value(); }));
    return result.value_or(std::unexpected(ServiceFailure {"no answer"}));
}

// `context` must stay alive until this returns, since an answer whose context is gone is dropped
// and the wait would then run out.
ServiceResult<QString> queryHeader(GenerationClient& client, const QByteArray& body, QObject* context)
{
    return await<QString>([&](auto done) { client.queryHeaderFile(body, context, done); });
}

ServiceResult<QByteArray> downloadProject(GenerationClient& client, const QByteArray& body, QObject* context)
{
    return await<QByteArray>([&](auto done) { client.downloadKeilProject(body, context, done); });
}

TEST(GenerationClientTest, PostsTheCompactJsonOnceWithOneContentTypeToEachEndpoint)
{
    TestHost host;
    LocalServer server;
    server.script("queryHeaderFile", {{200, "text/plain", "header"}});
    // Two bytes are no complete ZIP archive, yet they are expected back as they are: the client
    // does not inspect the content.
    server.script("downloadKeilProject", {{200, "application/zip", "PK"}});
    QObject context;
    GenerationClient client(host.channel(), server.baseUrl());
    // The non-ASCII value makes the later body comparison sensitive to encoding: escaping the
    // characters or converting them from UTF-8 would change the bytes.
    const QByteArray body = R"({"chipMode":0,"name":"频道"})";

    // value_or() turns a failure into an empty value, so a failed request shows up as a plain
    // mismatch here.
    ASSERT_EQ(queryHeader(client, body, &context).value_or(QString()), QStringLiteral("header"));
    ASSERT_EQ(downloadProject(client, body, &context).value_or(QByteArray()), QByteArray("PK"));

    const auto requests = server.received();
    // This has to stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].endpoint, "queryHeaderFile");
    EXPECT_EQ(requests[1].endpoint, "downloadKeilProject");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, body.toStdString());
        // The header request names the type itself and the HTTP service adds it for the
        // project request; neither may carry it twice.
        EXPECT_EQ(request.contentTypes, std::vector<std::string> {"application/json"}) << request.endpoint;
    }
}

// Requests made before the client exists must wait for the one client, not make their own.
TEST(GenerationClientTest, MakesOneHttpClientForTheWholeRun)
{
    TestHost host;
    LocalServer server;
    server.script("queryHeaderFile", {{200, "text/plain", "a"}});
    int created = 0;
    // Answering with the fixed id 7 gives the send handler below something to recognise, while
    // `created` counts how often a client is asked for.
    host.channel().registerCommand(QStringLiteral("http.createClient"), {},
                                   [&created](const QJsonObject&, host::Answer answer) {
                                       ++created;
                                       answer(QJsonValue(7));
                                   });
    int sentWith7 = 0;
    host.channel().registerCommand(QStringLiteral("http.send"), {{QStringLiteral("clientId"), host::ArgType::Number}},
                                   [&sentWith7](const QJsonObject& args, host::Answer answer) {
                                       // The comparison adds 1 or 0. A missing id reads as 0
                                       // through toInt(), so it is not counted as a match.
                                       sentWith7 += args.value(QStringLiteral("clientId")).toInt() == 7;
                                       answer(QJsonValue(QJsonObject {{QStringLiteral("status"), 200},
                                                                      {QStringLiteral("data"), QStringLiteral("x")}}));
                                   });
    QObject context;
    GenerationClient client(host.channel(), server.baseUrl());
    int answers = 0;
    // The three requests go out back to back without waiting, so the later ones are made while the
    // first may still be waiting for its client.
    for (int i = 0; i < 3; ++i)
        client.queryHeaderFile("{}", &context, [&answers](const ServiceResult<QString>&) { ++answers; });
    ASSERT_TRUE(waitUntil([&answers] { return answers == 3; }));
    // A fourth request, made once the client exists, covers reuse. Its text is the handler's "x",
    // not the server's scripted "a", which shows that the replaced http.send answered. The totals
    // are then one client and 3 + 1 = 4 sends.
    ASSERT_EQ(queryHeader(client, "{}", &context).value_or(QString()), QStringLiteral("x"));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(sentWith7, 4);
}

// Connecting ahead uses the run's one client, and the requests after it use the same.
TEST(GenerationClientTest, ConnectsAheadWithTheRunsOneClient)
{
    TestHost host;
    int created = 0;
    host.channel().registerCommand(QStringLiteral("http.createClient"), {},
                                   [&created](const QJsonObject&, host::Answer answer) {
                                       ++created;
                                       answer(QJsonValue(7));
                                   });
    // Stays empty until http.connect is called, so it serves both as the signal to wait for and as
    // the record of the arguments.
    QJsonObject connectedWith;
    host.channel().registerCommand(QStringLiteral("http.connect"), {},
                                   [&connectedWith](const QJsonObject& args, host::Answer answer) {
                                       connectedWith = args;
                                       answer(QJsonValue(QJsonValue::Null));
                                   });
    int sentWith7 = 0;
    host.channel().registerCommand(QStringLiteral("http.send"), {},
                                   [&sentWith7](const QJsonObject& args, host::Answer answer) {
                                       sentWith7 += args.value(QStringLiteral("clientId")).toInt() == 7;
                                       answer(QJsonValue(QJsonObject {{QStringLiteral("status"), 200},
                                                                      {QStringLiteral("data"), QStringLiteral("x")}}));
                                   });
    QObject context;
    // Nothing needs to listen at this address, because both http.connect and http.send are
    // answered by the handlers above.
    GenerationClient client(host.channel(), QStringLiteral("http://127.0.0.1:1/zr540/"));
    client.connectAhead();
    // connectAhead() takes no callback, so the test watches for its effect on the channel. The URL
    // checked below is the base address itself, with no endpoint appended.
    ASSERT_TRUE(waitUntil([&connectedWith] { return !connectedWith.isEmpty(); }));
    EXPECT_EQ(connectedWith.value(QStringLiteral("clientId")).toInt(), 7);
    EXPECT_EQ(connectedWith.value(QStringLiteral("url")).toString(), QStringLiteral("http://127.0.0.1:1/zr540/"));
    ASSERT_EQ(queryHeader(client, "{}", &context).value_or(QString()), QStringLiteral("x"));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(sentWith7, 1);
}

TEST(GenerationClientTest, AsksForTheLongTimeLimitOnEveryRequest)
{
    TestHost host;
    std::vector<double> limits;
    host.channel().registerCommand(QStringLiteral("http.send"), {},
                                   [&limits](const QJsonObject& args, host::Answer answer) {
                                       // The limit travels in milliseconds: 60000 seconds times
                                       // 1000 is 60000000. A request that left it out would record
                                       // 0 and fail the comparison.
                                       limits.push_back(args.value(QStringLiteral("timeoutMs")).toDouble());
                                       answer(QJsonValue(QJsonObject {{QStringLiteral("data"), QString()}}));
                                   });
    QObject context;
    GenerationClient client(host.channel(), QStringLiteral("http://127.0.0.1:1/zr540/"));
    // The results are ignored because only the recorded limits matter. Each call waits for its
    // answer, so the header request's limit comes first in the list.
    queryHeader(client, "{}", &context);
    downloadProject(client, "{}", &context);
    // 60000 seconds, not 60.
    EXPECT_EQ(limits, (std::vector<double> {60000.0 * 1000.0, 60000.0 * 1000.0}));
}

TEST(GenerationClientTest, DecodesTextAnswersByCharsetAndByteOrderMark)
{
    // `body` is a std::string so that it can hold raw bytes, zeros included. Rows with zero bytes
    // pass an explicit length, as a plain literal would end at the first one: "h\0i\0" would
    // shrink to "h".
    struct Row {
        const char* name;
        std::string contentType;
        std::string body;
        QString expected;
    };
    // In the row where the UTF-8 mark wins, C3 A9 gives one é, while the named ISO-8859-1 would
    // give two characters. In the row of invalid bytes, FF can never occur in UTF-8 and the final
    // C3 lacks its second byte, so each becomes one U+FFFD. That literal is split because "\xFFb"
    // would read the b as another hex digit.
    const std::vector<Row> rows {
        {"no charset reads UTF-8", "text/plain", "\xE9\xA2\x91\xE9\x81\x93 <a&b>", QStringLiteral("频道 <a&b>")},
        {"charset named", "text/plain; charset=ISO-8859-1", "caf\xE9", QStringLiteral("café")},
        {"quoted charset", "text/plain; charset=\"utf-16le\"", std::string("h\0i\0", 4), QStringLiteral("hi")},
        {"UTF-8 mark wins and is dropped", "text/plain; charset=ISO-8859-1", "\xEF\xBB\xBF\xC3\xA9", QStringLiteral("é")},
        {"UTF-16 mark wins and is dropped", "text/plain", std::string("\xFF\xFEo\0k\0", 6), QStringLiteral("ok")},
        {"invalid bytes", "text/plain; charset=utf-8", "a\xFF" "b\xC3", QStringLiteral("a\uFFFDb\uFFFD")},
        {"line ends kept", "text/plain", "a\r\nb\rc\n", QStringLiteral("a\r\nb\rc\n")},
    };
    TestHost host;
    LocalServer server;
    GenerationClient client(host.channel(), server.baseUrl());
    QObject context;
    for (const Row& row : rows) {
        server.script("queryHeaderFile", {{200, row.contentType, row.body}});
        const auto text = queryHeader(client, "{}", &context);
        // The streamed message is evaluated only when the assertion fails, which is the only case
        // where error() may be read.
        ASSERT_TRUE(text.has_value()) << row.name << ": " << text.error().reason;
        EXPECT_EQ(*text, row.expected) << row.name;
    }
}

TEST(GenerationClientTest, HandsBackA2xxBodyUnchangedAndFailsOnAnyOtherStatus)
{
    TestHost host;
    LocalServer server;
    // The explicit length of 9 keeps the zero byte and what follows it. Together with FF, 80 and
    // the CR LF pair, it would expose text decoding or line-end conversion on the way.
    const std::string bytes("PK\x03\x04\x00\xFF\r\n\x80", 9);
    // The two answers are used in order, one per request. The first has status 201, so a client
    // that accepted only 200 would fail here.
    server.script("downloadKeilProject", {{201, "application/octet-stream", bytes}, {500, "application/zip", bytes}});
    server.script("queryHeaderFile", {{404, "text/plain", "not here"}});
    GenerationClient client(host.channel(), server.baseUrl());
    QObject context;
    EXPECT_EQ(downloadProject(client, "{}", &context).value_or(QByteArray()), QByteArray::fromStdString(bytes));
    // The same bytes under status 500 must not come back as a result, and a ZIP body adds nothing
    // to the reason. The text body of the 404 below is appended after the status.
    EXPECT_EQ(downloadProject(client, "{}", &context).error().reason, "HTTP 500");
    EXPECT_EQ(queryHeader(client, "{}", &context).error().reason, "HTTP 404: not here");
}

TEST(GenerationClientTest, FailsWithTheHostsErrorText)
{
    TestHost host;
    QObject context;
    // The host refuses this scheme, and the reason must carry its text unchanged, including the
    // full address made of the base URL and the endpoint name.
    GenerationClient ftp(host.channel(), QStringLiteral("ftp://127.0.0.1/zr540/"));
    EXPECT_EQ(queryHeader(ftp, "{}", &context).error().reason,
              "url not allowed on the configured scope: ftp://127.0.0.1/zr540/queryHeaderFile");

    GenerationClient refused(host.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(test::closedPort()));
    const auto project = downloadProject(refused, "{}", &context);
    ASSERT_FALSE(project.has_value());
    // Only the word "refused" is looked for, so the rest of the wording may differ. `unanswered`
    // separately marks that no answer came from the service.
    EXPECT_NE(project.error().reason.find("refused"), std::string::npos) << project.error().reason;
    EXPECT_TRUE(project.error().unanswered);

    // A server that promises 100 bytes and hangs up after 5: the part is no answer.
    QTcpServer cutting;
    // Port 0 lets the system choose a free port, which serverPort() reports for the client's
    // address below.
    ASSERT_TRUE(cutting.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&cutting, &QTcpServer::newConnection, &cutting, [&cutting] {
        QTcpSocket* socket = cutting.nextPendingConnection();
        // The reply waits for the first request bytes, which are read and thrown away.
        // disconnectFromHost() closes only after pending data is written, so the client does
        // receive the headers and the five bytes before the cut.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 100\r\n\r\nPK\x03\x04\x14");
            socket->flush();
            socket->disconnectFromHost();
        });
    });
    GenerationClient cut(host.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(cutting.serverPort()));
    // The handler serves each new connection alike, so the byte and the text request both meet the
    // cut. Despite the 200 status, neither may return the part as a result.
    EXPECT_FALSE(downloadProject(cut, "{}", &context).has_value());
    EXPECT_FALSE(queryHeader(cut, "{}", &context).has_value());
}

TEST(GenerationClientTest, DropsTheAnswerWhenTheAskerIsGone)
{
    TestHost host;
    LocalServer server;
    server.script("queryHeaderFile", {{200, "text/plain", "late"}});
    GenerationClient client(host.channel(), server.baseUrl());
    bool called = false;
    {
        // `gone` is destroyed right after the request is issued, with no wait in between, so the
        // answer has no living context to go to. `called` lives outside the block so that the
        // callback's reference stays valid even if it does run.
        QObject gone;
        client.queryHeaderFile("{}", &gone, [&called](const ServiceResult<QString>&) { called = true; });
    }
    // A later request's answer proves the first one had time to arrive.
    QObject context;
    ASSERT_TRUE(queryHeader(client, "{}", &context).has_value());
    EXPECT_FALSE(called);
}

} // namespace
} // namespace zr::flows
