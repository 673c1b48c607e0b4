// The tool exporting through a second generation service that wants a token: chosen in the
// window's setting, or named by the start options, the header comes from that service and no
// other; without the token the service refuses and the user hears it; an address that is no
// http(s) one is refused and the exports keep to the service they had.
#include "flows/servicechoice.h"
#include "host/keyvaluestore.h"
#include "host/startarguments.h"
#include "ui/codepreview/codepreview.h"
#include "ui/page/basicsettingtab.h"
#include "ui/page/exportbutton.h"
#include "ui/page/homepage.h"
#include "ui/settings/servicedialog.h"
#include "tests/flows/support/testhost.h"
#include "tests/genservice/support/testserver.h"
#include "tests/ui/support/testpage.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

constexpr char kToken[] = "team-token-0123456789";

QString addressOf(const genservice::test::TestServer& service)
{
    return QStringLiteral("http://127.0.0.1:%1/zr540/").arg(service.port());
}

class ServiceChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(tokenFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kToken) + '\n');
    }

    // Exports the header and gives what the preview shows, or the notice the user reads.
    QString exportHeader()
    {
        const auto notices = [this] { return page.window()->findChildren<QWidget*>(QStringLiteral("message")); };
        // The notice of an export before is clicked away, as a user does.
        for (QWidget* notice : notices())
            QTest::mouseClick(notice, Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return notices().isEmpty(); }));
        QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return page.isPreviewShown() || !notices().isEmpty(); }));
        if (!notices().isEmpty())
            return notices().first()->accessibleName();
        const QString text = page.preview()->text();
        page.hidePreview();
        return text;
    }

    std::size_t requestsTo(const genservice::test::TestServer& service) const
    {
        const std::string log = service.log();
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
    }

    QTemporaryDir folder;
    QString tokenFile = folder.filePath(QStringLiteral("token"));
    genservice::test::TestServer builtIn;
    genservice::test::TestServer team {{}, kToken};
    test::TestHost host;
    host::KeyValueStore store {folder.filePath(QStringLiteral("profile"))};
    test::TestPage tool {host.channel(), addressOf(builtIn)};
    HomePage& page = tool.page;
};

TEST_F(ServiceChoiceTest, ChosenInTheWindowTheHeaderComesFromTheTeamServiceWithItsToken)
{
    // The tool's service for this test is the first one; the built-in address stays unused.
    flows::ServiceChoice choice(store, addressOf(builtIn), {});
    flows::followServiceChoice(choice, tool.flows.client, host.services());
    ASSERT_TRUE(tool.showAndStart());
    EXPECT_TRUE(exportHeader().contains(QStringLiteral("#define"))) << "the first service answers";
    const std::size_t firstRequests = requestsTo(builtIn);

    ServiceDialog dialog(choice);
    dialog.findChild<QLineEdit*>(QStringLiteral("serviceAddress"))->setText(addressOf(team));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const QString refused = exportHeader();
    EXPECT_TRUE(refused.contains(QStringLiteral("401"))) << refused.toStdString();

    dialog.findChild<QLineEdit*>(QStringLiteral("serviceTokenFile"))->setText(tokenFile);
    dialog.accept();
    const QString header = exportHeader();
    EXPECT_TRUE(header.contains(QStringLiteral("#define"))) << header.toStdString();
    EXPECT_EQ(requestsTo(builtIn), firstRequests) << "nothing more went to the first service";

    // "ftp://" is refused and the exports keep to the team's service.
    dialog.findChild<QLineEdit*>(QStringLiteral("serviceAddress"))->setText(QStringLiteral("ftp://127.0.0.1/zr540/"));
    dialog.accept();
    EXPECT_EQ(choice.address(), addressOf(team));
    EXPECT_TRUE(exportHeader().contains(QStringLiteral("#define")));
    EXPECT_EQ(requestsTo(builtIn), firstRequests);
}

TEST_F(ServiceChoiceTest, NamedByTheStartOptionsTheHeaderComesFromTheTeamService)
{
    const auto start = host::parseStartArguments(
        {QStringLiteral("--service"), addressOf(team), QStringLiteral("--token-file"), tokenFile});
    ASSERT_TRUE(start) << start.error();
    flows::ServiceChoice choice(store, start->serviceAddress, start->tokenFile);
    flows::followServiceChoice(choice, tool.flows.client, host.services());
    ASSERT_TRUE(tool.showAndStart());
    const QString header = exportHeader();
    EXPECT_TRUE(header.contains(QStringLiteral("#define"))) << header.toStdString();
    EXPECT_EQ(requestsTo(builtIn), 0u);
    EXPECT_FALSE(host::parseStartArguments({QStringLiteral("--service"), QStringLiteral("ftp://127.0.0.1/zr540/")}));
}

} // namespace
} // namespace zr::ui
