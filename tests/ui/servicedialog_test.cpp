// The window's generation-service setting: an address that is none is refused in the
// interface's words and keeps the dialog open with the choice unchanged; a valid one with a
// readable token file is kept; "恢复内置服务" goes back to the built-in service.
#include "flows/servicechoice.h"
#include "host/keyvaluestore.h"
#include "ui/settings/servicedialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

// Gives each test its own profile directory and a dialog working on a real choice and store, so a
// test can fill the fields, call `accept()` and see what was kept. The order of the members is
// needed: the store is opened in `profile`, the choice is built on the store and the dialog on the
// choice, and they are destroyed in reverse.
struct Fixture {
    QTemporaryDir profile;
    host::KeyValueStore store {profile.path()};
    flows::ServiceChoice choice {store, {}, {}};
    ServiceDialog dialog {choice};

    QLineEdit* field(const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QLabel* problem() { return dialog.findChild<QLabel*>(QStringLiteral("serviceProblem")); }
};

TEST(ServiceDialogTest, RefusesWhatIsNoServiceAddressInTheInterfacesWords)
{
    const std::vector<std::pair<const char*, QString>> cases = {
        {"ftp://team.example/zr540/", QStringLiteral("地址须以 http:// 或 https:// 开头")},
        {"team.example:8081", QStringLiteral("地址须以 http:// 或 https:// 开头")},
        {"http://user:pw@team.example/", QStringLiteral("地址中不能含用户名或密码，请改用令牌文件")},
        {"http://team.example/?a=1", QStringLiteral("地址中不能含查询或片段（? 或 #）")},
    };
    for (const auto& [text, words] : cases) {
        // A new dialog for each address, so no message or choice is left from the case before.
        Fixture f;
        f.dialog.show();
        f.field("serviceAddress")->setText(QString::fromLatin1(text));
        f.dialog.accept();
        EXPECT_TRUE(f.dialog.isVisible()) << text;
        // Rejected is also the result a dialog starts with; here it shows that `accept()` did not
        // finish.
        EXPECT_EQ(f.dialog.result(), QDialog::Rejected) << text;
        EXPECT_EQ(f.problem()->text(), words) << text;
        EXPECT_TRUE(f.choice.isBuiltIn()) << text;
    }
}

TEST(ServiceDialogTest, KeepsAValidChoiceAndGoesBackToTheBuiltInService)
{
    Fixture f;
    const QString token = f.profile.filePath(QStringLiteral("token"));
    f.field("serviceAddress")->setText(QStringLiteral("http://127.0.0.1:9000/zr540"));
    f.field("serviceTokenFile")->setText(token);
    f.dialog.accept();
    // The address is valid, but the token file does not exist yet, and that alone keeps the whole
    // choice from being stored.
    EXPECT_EQ(f.problem()->text(), QStringLiteral("无法读取令牌文件 %1").arg(QDir::toNativeSeparators(token)));
    EXPECT_TRUE(f.choice.isBuiltIn());

    QFile file(token);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("s3cret\n");
    // Closing writes the buffered bytes out, so the second `accept()` on the same, still filled
    // dialog finds them.
    file.close();
    f.dialog.accept();
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    // The kept address ends in a slash that was not typed: `/zr540` becomes `/zr540/`.
    EXPECT_EQ(f.choice.address(), QStringLiteral("http://127.0.0.1:9000/zr540/"));
    EXPECT_EQ(f.choice.tokenFile(), token);
    // The store keeps the file's name, never what it holds.
    EXPECT_EQ(f.store.get(QString::fromLatin1(flows::kServiceTokenFileKey)), token);

    // A second dialog on the same choice must show what the first one kept, slash included.
    ServiceDialog again(f.choice);
    auto* builtIn = again.findChild<QPushButton*>(QStringLiteral("serviceBuiltIn"));
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("serviceAddress"))->text(), QStringLiteral("http://127.0.0.1:9000/zr540/"));
    builtIn->click();
    again.accept();
    EXPECT_TRUE(f.choice.isBuiltIn());
    // Going back drops the token file together with the address.
    EXPECT_TRUE(f.choice.tokenFile().isEmpty());
}

} // namespace
} // namespace zr::ui
