// A request to the tool's own loopback address that finds nothing listening asks the service
// starter for the service, and goes once more when the service answers; a second request
// finds it answering. Nothing else asks the starter, and a start that fails leaves the
// refusal as the answer. The starter here is a stand-in that starts a local service.
#include "flows/generationclient.h"
#include "host/servicestarter.h"
#include "tests/flows/support/localserver.h"
#include "tests/flows/support/testhost.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace zr::flows {
namespace {

using test::LocalServer;
using test::TestHost;
using test::waitUntil;

class StandInStarter final : public host::ServiceStarter {
public:
    std::function<zr::Result<void>(const QUrl&)> onStart;
    std::vector<QUrl> asked;

    void start(const QUrl& baseUrl, QObject* context, std::function<void(const zr::Result<void>&)> ready) override
    {
        asked.push_back(baseUrl);
        const zr::Result<void> result = onStart(baseUrl);
        // Later, as a real start answers.
        QTimer::singleShot(10, context, [ready, result] { ready(result); });
    }
};

ServiceResult<QString> queryHeader(GenerationClient& client, QObject* context)
{
    std::optional<ServiceResult<QString>> result;
    client.queryHeaderFile("{}", context, [&result](const ServiceResult<QString>& answer) { result = answer; });
    EXPECT_TRUE(waitUntil([&result] { return result.has_value(); }));
    return result.value_or(std::unexpected(ServiceFailure {"no answer"}));
}

QString baseUrlAt(int port, const char* host = "127.0.0.1")
{
    return QStringLiteral("http://%1:%2/zr540/").arg(QLatin1String(host)).arg(port);
}

TEST(ServiceStart, ARefusedRequestStartsTheServiceAndIsSentOnceMore)
{
    for (const char* hostName : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(hostName);
        TestHost host;
        const int port = test::closedPort();
        std::unique_ptr<LocalServer> service;
        StandInStarter starter;
        starter.onStart = [&service](const QUrl& url) -> zr::Result<void> {
            service = std::make_unique<LocalServer>(url.port());
            service->script("queryHeaderFile", {{200, "text/plain", "/* the header */"}});
            return {};
        };
        GenerationClient client(host.channel(), baseUrlAt(port, hostName), &starter);
        QObject context;

        const auto first = queryHeader(client, &context);
        ASSERT_TRUE(first) << first.error().reason;
        EXPECT_EQ(*first, QStringLiteral("/* the header */"));
        ASSERT_EQ(starter.asked.size(), 1u);
        EXPECT_EQ(starter.asked.front(), QUrl(baseUrlAt(port, hostName)));
        ASSERT_TRUE(service);
        EXPECT_EQ(service->received().size(), 1u);

        // The service answers now: the next request goes straight to it.
        ASSERT_TRUE(queryHeader(client, &context));
        EXPECT_EQ(starter.asked.size(), 1u);
        EXPECT_EQ(service->received().size(), 2u);
    }
}

TEST(ServiceStart, WhenNoServiceAnswersTheRefusalIsTheAnswer)
{
    // A starter that cannot start the service, and one that says it did while nothing
    // listens yet: either way one start, and the user hears of the refused connection.
    for (const bool starts : {false, true}) {
        SCOPED_TRACE(starts ? "started, nothing listens" : "cannot start");
        TestHost host;
        StandInStarter starter;
        starter.onStart = [starts](const QUrl&) -> zr::Result<void> {
            if (starts)
                return {};
            return zr::Error("the generation service C:\\zr540\\zr540-gen-service.exe is not there");
        };
        GenerationClient client(host.channel(), baseUrlAt(test::closedPort()), &starter);
        QObject context;

        const auto answer = queryHeader(client, &context);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().reason, host::kConnectionRefused);
        EXPECT_TRUE(answer.error().unanswered);
        EXPECT_EQ(starter.asked.size(), 1u);
    }
}

TEST(ServiceStart, OnlyARefusedConnectionAsksForTheService)
{
    TestHost host;
    LocalServer service;
    service.script("queryHeaderFile", {{500, "text/plain", "busy"}});
    StandInStarter starter;
    starter.onStart = [](const QUrl&) -> zr::Result<void> { return {}; };
    GenerationClient client(host.channel(), service.baseUrl(), &starter);
    QObject context;

    EXPECT_FALSE(queryHeader(client, &context));
    EXPECT_TRUE(starter.asked.empty());
    EXPECT_EQ(service.received().size(), 1u);
}

TEST(ServiceStart, OnlyTheMachinesOwnAddressesCount)
{
    for (const char* url : {"http://127.0.0.1:8081/zr540/", "http://127.9.8.7:1/", "http://[::1]:8081/zr540/",
                            "http://localhost:8081/zr540/", "http://LocalHost/"})
        EXPECT_TRUE(host::isLoopbackUrl(QUrl(QString::fromLatin1(url)))) << url;
    for (const char* url : {"http://192.168.1.20:8081/zr540/", "http://10.0.0.1/", "http://0.0.0.0:8081/",
                            "http://service.example:8081/zr540/", "http://localhost.example/", "file:///zr540/"})
        EXPECT_FALSE(host::isLoopbackUrl(QUrl(QString::fromLatin1(url)))) << url;
}

} // namespace
} // namespace zr::flows
