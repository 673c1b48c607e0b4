// The Windows starter with the real generation service: started hidden at the port of the
// address, shared with another copy of the tool, ended with the last copy; a service that
// someone else runs at the address is used and left running.
#include "host/servicestarter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using zr::host::makeServiceStarter;

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QUrl baseUrlAt(int port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/zr540/").arg(port));
}

bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(2000);
}

zr::Result<void> started(zr::host::ServiceStarter& starter, int port)
{
    QObject context;
    std::optional<zr::Result<void>> result;
    starter.start(baseUrlAt(port), &context, [&result](const zr::Result<void>& ready) { result = ready; });
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000));
    return result.value_or(zr::Error("no answer"));
}

} // namespace

TEST(ServiceStarter, StartsTheBundledServiceSharesItAndEndsItWithTheLastCopy)
{
    if (!makeServiceStarter())
        GTEST_SKIP() << "on this system the launcher script starts the service";
    const int port = freePort();
    auto first = makeServiceStarter(QStringLiteral(ZR_GEN_SERVICE));
    const auto ready = started(*first, port);
    ASSERT_TRUE(ready) << ready.error();
    EXPECT_TRUE(answers(port));

    // Another copy finds it answering and holds the same job; the first may go.
    auto second = makeServiceStarter(QStringLiteral(ZR_GEN_SERVICE));
    ASSERT_TRUE(started(*second, port));
    first.reset();
    EXPECT_TRUE(answers(port));

    // With the last copy the service ends.
    second.reset();
    EXPECT_TRUE(QTest::qWaitFor([port] { return !answers(port); }, 10000));
}

TEST(ServiceStarter, AServiceSomeoneElseRunsIsUsedAndLeftRunning)
{
    if (!makeServiceStarter())
        GTEST_SKIP() << "on this system the launcher script starts the service";
    QTcpServer someoneElses;
    ASSERT_TRUE(someoneElses.listen(QHostAddress::LocalHost, 0));
    {
        // No program to start: it must not be needed.
        auto starter = makeServiceStarter(QStringLiteral("C:/nowhere/zr540-gen-service.exe"));
        ASSERT_TRUE(started(*starter, someoneElses.serverPort()));
    }
    EXPECT_TRUE(someoneElses.isListening());
    EXPECT_TRUE(answers(someoneElses.serverPort()));
}

TEST(ServiceStarter, AMissingServiceIsToldByItsPath)
{
    if (!makeServiceStarter())
        GTEST_SKIP() << "on this system the launcher script starts the service";
    auto starter = makeServiceStarter(QStringLiteral("C:/nowhere/zr540-gen-service.exe"));
    const auto ready = started(*starter, freePort());
    ASSERT_FALSE(ready);
    EXPECT_EQ(ready.error(), "the generation service C:\\nowhere\\zr540-gen-service.exe is not there");
}
