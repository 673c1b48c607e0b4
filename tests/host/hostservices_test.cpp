#include "host/appidentity.h"
#include "host/hostservices.h"
#include "tests/host/support/hosttestsupport.h"
#include "host/internal/httpservice.h"
#include "host/mainwindow.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zr::host;
using zr::host::testing::call;
using zr::host::testing::ScriptedDialogs;

TEST(HostServices, StoredValuesSurviveARestart)
{
    // Declared before the services, so the folders are deleted only after both instances are gone.
    QTemporaryDir root;
    const QString profile = root.filePath(QStringLiteral("profile"));
    {
        // The inner block destroys this instance before the second one opens the same two folders,
        // so the value can reach the second only through what was left on disk.
        HostServices first({root.filePath(QStringLiteral("appdata")), profile, std::make_unique<ScriptedDialogs>()});
        ASSERT_TRUE(call(first.channel(), QStringLiteral("storage.setItem"),
                         {{QStringLiteral("key"), QStringLiteral("headerFile")}, {QStringLiteral("value"), QStringLiteral("#define A 1\n")}}));
    }
    HostServices second({root.filePath(QStringLiteral("appdata")), profile, std::make_unique<ScriptedDialogs>()});
    const auto stored = call(second.channel(), QStringLiteral("storage.getItem"), {{QStringLiteral("key"), QStringLiteral("headerFile")}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toString(), QStringLiteral("#define A 1\n"));
    // A key that was never set is a successful answer holding JSON null, which stays distinct from
    // a stored empty string.
    const auto absent = call(second.channel(), QStringLiteral("storage.getItem"), {{QStringLiteral("key"), QStringLiteral("nothing")}});
    ASSERT_TRUE(absent);
    EXPECT_TRUE(absent->isNull());
}

TEST(HostServices, RefusedModulesAndUrlsOutsideTheHttpScope)
{
    QTemporaryDir root;
    HostServices services({root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("p")), std::make_unique<ScriptedDialogs>()});
    auto& channel = services.channel();

    const auto clipboard = call(channel, QStringLiteral("clipboard.writeText"));
    ASSERT_FALSE(clipboard);
    EXPECT_EQ(clipboard.error(), "module clipboard is not allowed");
    // A granted module offers only the operations it registers.
    const auto message = call(channel, QStringLiteral("dialog.message"), {{QStringLiteral("message"), QStringLiteral("x")}});
    ASSERT_FALSE(message);
    EXPECT_EQ(message.error(), "operation dialog.message is not allowed");

    const auto client = call(channel, QStringLiteral("http.createClient"));
    ASSERT_TRUE(client);
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)"}) {
        const auto refused = call(channel, QStringLiteral("http.send"),
                                  {{QStringLiteral("clientId"), client->toInt()}, {QStringLiteral("url"), QString::fromLatin1(url)},
                                   {QStringLiteral("method"), QStringLiteral("POST")}, {QStringLiteral("responseType"), QStringLiteral("text")}});
        ASSERT_FALSE(refused) << url;
        EXPECT_EQ(refused.error(), std::string("url not allowed on the configured scope: ") + url);
    }
}

// Once the generation service is chosen, the views' requests reach that address only: not
// another port, host or scheme, nor a path that leaves the service's by "..".
TEST(HostServices, HttpReachesOnlyTheChosenServiceOnceItIsSet)
{
    QTemporaryDir root;
    HostServices services({root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("p")), std::make_unique<ScriptedDialogs>()});
    auto& channel = services.channel();
    const auto client = call(channel, QStringLiteral("http.createClient"));
    ASSERT_TRUE(client);
    services.allowHttpOnlyTo(QStringLiteral("http://127.0.0.1:8090/zr540/"));
    for (const char* url : {"http://127.0.0.1:8091/zr540/queryHeaderFile", "http://127.0.0.2:8090/zr540/queryHeaderFile",
                            "https://127.0.0.1:8090/zr540/queryHeaderFile", "http://127.0.0.1:8090/zr5400/x",
                            "http://127.0.0.1:8090/zr540/../admin", "http://user@127.0.0.1:8090/zr540/x"}) {
        const auto refused = call(channel, QStringLiteral("http.connect"),
                                  {{QStringLiteral("clientId"), client->toInt()}, {QStringLiteral("url"), QString::fromLatin1(url)}});
        ASSERT_FALSE(refused) << url;
        EXPECT_EQ(refused.error(), std::string("url not allowed on the configured scope: ") + url);
    }
    const auto allowed = call(channel, QStringLiteral("http.connect"),
                              {{QStringLiteral("clientId"), client->toInt()},
                               {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8090/zr540/queryHeaderFile")}});
    EXPECT_TRUE(allowed) << allowed.error();
}

// Connecting ahead reaches the service's port before any request, and keeps to the same
// scope as the requests.
TEST(HostServices, HttpConnectsAheadWithinTheScopeOnly)
{
    QTemporaryDir root;
    HostServices services({root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("p")), std::make_unique<ScriptedDialogs>()});
    auto& channel = services.channel();
    QTcpServer service;
    // No port is given, so the system picks a free one, and the URL below takes it from
    // serverPort().
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost));
    const auto client = call(channel, QStringLiteral("http.createClient"));
    ASSERT_TRUE(client);

    const QString url = QStringLiteral("http://127.0.0.1:%1/zr540/").arg(service.serverPort());
    const auto connected = call(channel, QStringLiteral("http.connect"),
                                {{QStringLiteral("clientId"), client->toInt()}, {QStringLiteral("url"), url}});
    ASSERT_TRUE(connected) << connected.error();
    // The connection is made while events run, as they do in the tool.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.hasPendingConnections(); }, 10000));

    const auto refused = call(channel, QStringLiteral("http.connect"),
                              {{QStringLiteral("clientId"), client->toInt()}, {QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "url not allowed on the configured scope: file:///etc/passwd");
    // Only one client was created, so the next id belongs to none; the URL is the one accepted
    // above, which leaves the id as the only reason to fail.
    const auto unknown = call(channel, QStringLiteral("http.connect"),
                              {{QStringLiteral("clientId"), client->toInt() + 1}, {QStringLiteral("url"), url}});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "no such http client");
}

TEST(HostServices, HttpTextIsDecodedByBomThenCharsetThenUtf8)
{
    struct Row { QByteArray body; QByteArray contentType; QString text; };
    const QString replacement(QChar(0xFFFD));
    // The second row's lone E9 is not valid UTF-8, so getting é proves the charset was used. In
    // the last row FF FE marks little-endian UTF-16, so 61 00 is "a" although the header says
    // utf-8. The literals are split because a hex escape would otherwise take the following a or b
    // as another digit.
    for (const Row& row : {
             Row {"\xEF\xBB\xBF" "abc", "text/plain; charset=iso-8859-1", QStringLiteral("abc")},   // BOM wins, dropped
             Row {"caf\xE9", "text/plain; charset=ISO-8859-1", QStringLiteral("caf\u00e9")},
             Row {"\xE4\xB8\xAD", "text/plain", QStringLiteral("\u4e2d")},                          // UTF-8 by default
             Row {"a\xFF" "b", "", QStringLiteral("a") + replacement + QStringLiteral("b")},        // invalid byte
             Row {QByteArray::fromHex("fffe6100"), "text/plain; charset=utf-8", QStringLiteral("a")}, // UTF-16LE BOM
         })
        EXPECT_EQ(decodeHttpText(row.body, row.contentType), row.text) << row.body.toHex().constData();
}

TEST(MainWindow, CentresTheClientAreaExactly)
{
    struct Row { QRect available; QPoint origin; };
    // The origin is the area's corner plus half the space left over: 1920 + (1280 - 1200) / 2 =
    // 1960 across and (1024 - 680) / 2 = 172 down in the second row. Going through QRect::center()
    // would be one pixel short in the first row, since it gives 959,539 for a 1920 by 1080 area.
    for (const Row& row : {
             Row {{0, 0, 1920, 1080}, {360, 200}},     // not 359,199
             Row {{1920, 0, 1280, 1024}, {1960, 172}},  // a second screen to the right
             Row {{0, 30, 1366, 738}, {83, 59}},        // a panel above the available area
         })
        EXPECT_EQ(centredOrigin(row.available, QSize(1200, 680)), row.origin) << row.available.x();
}

TEST(MainWindow, OpensCentredAt1200By680WithItsTitle)
{
    FileScope scope;
    MainWindow window(scope);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(kWindowTitle));
    EXPECT_EQ(window.size(), QSize(1200, 680));
    // No smaller than the form and its export buttons need side by side.
    EXPECT_EQ(window.minimumSize(), QSize(kMinimumWidth, kMinimumHeight));
    EXPECT_EQ(window.objectName(), QStringLiteral("main"));
    EXPECT_EQ(window.windowIcon().availableSizes(), (QList<QSize> {QSize(32, 32), QSize(256, 256)}));
}
