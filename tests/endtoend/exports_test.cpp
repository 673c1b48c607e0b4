// The tool as a user drives it, against the reference generation service on loopback:
// a click on "导出配置文件" shows the service's header, a click on "导出工程代码" unpacks
// the service's project into the chosen folder, and a request the service rejects is told
// to the user by both exports without a preview or a file.
#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportbutton.h"
#include "ui/page/homepage.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"
#include "tests/genservice/support/testserver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tool.showAndStart()); }

    void clickRow(int row)
    {
        QTableView* table = page.configList()->table();
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
    }

    // The texts of the notices shown over the page.
    QStringList messagesShown() const
    {
        QStringList texts;
        for (const QWidget* notice : page.window()->findChildren<QWidget*>(QStringLiteral("message")))
            texts << notice->accessibleName();
        return texts;
    }

    // What the service answers for the configuration the page holds now.
    QString headerFromTheService()
    {
        const auto answer = service.post("queryHeaderFile", page.model().buildGenerationRequest());
        EXPECT_EQ(answer.status, 200) << answer.body;
        return QString::fromStdString(answer.body);
    }

    genservice::test::TestServer service;
    test::TestHost host;
    test::TestPage tool {host.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(service.port())};
    HomePage& page = tool.page;
};

TEST_F(EndToEndTest, HeaderExportShowsTheServicesHeaderForTheClickedRow)
{
    clickRow(3);
    QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
    CodePreview* preview = page.preview();
    ASSERT_TRUE(test::waitUntil([&] { return preview->isVisible() && !preview->codeBlock()->toPlainText().isEmpty(); }));

    const QString expected = headerFromTheService();
    EXPECT_TRUE(expected.contains(QStringLiteral("#define"))) << expected.toStdString();
    EXPECT_EQ(preview->text(), expected);
    EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), expected);
}

// The preview is built after the page is on the screen, not with it: its first opening by a
// header export already shows the header, and copy and save take it.
TEST_F(EndToEndTest, FirstOpenedPreviewShowsCopiesAndSavesTheHeader)
{
    QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page.isPreviewShown() && !page.preview()->text().isEmpty(); }));
    CodePreview* preview = page.preview();
    const QString expected = headerFromTheService();
    EXPECT_EQ(preview->text(), expected);
    EXPECT_EQ(preview->codeBlock()->toPlainText(), preview->lineFeedText());
    EXPECT_EQ(preview->geometry(), page.rect());

    QTest::mouseClick(preview->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), preview->lineFeedText());

    QTemporaryDir scratch;
    const QString target = QDir(scratch.path()).filePath(QStringLiteral("easy_reg.h"));
    host.dialogs().saves.push_back(target);
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("导出头文件")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(target) && QFileInfo(target).size() > 0; }));
    EXPECT_EQ(readText(target), preview->lineFeedText());
}

TEST_F(EndToEndTest, ProjectExportUnpacksTheServicesProjectIntoTheChosenFolder)
{
    QTemporaryDir scratch;
    const QString chosen = QDir(scratch.path()).filePath(QStringLiteral("我的 工程"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    host.dialogs().folders.push_back(chosen);
    clickRow(5);

    QTest::mouseClick(page.basicSettingTab()->projectExportButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return filesUnder(chosen).contains(QStringLiteral("Driver/easy_reg.h")); }));
    ASSERT_TRUE(test::waitUntil([&] { return !QFile::exists(QDir(chosen).filePath(QStringLiteral("temp.zip"))); }));

    const QStringList files = filesUnder(chosen);
    EXPECT_TRUE(files.contains(QStringLiteral("User/main.c"))) << files.join(u' ').toStdString();
    EXPECT_EQ(files.filter(QStringLiteral(".uvprojx")).size(), 1) << files.join(u' ').toStdString();
    // The project carries the same header the header export shows.
    EXPECT_EQ(readText(QDir(chosen).filePath(QStringLiteral("Driver/easy_reg.h"))), headerFromTheService());
}

// Our service rejects a configuration without a transmit length with status 400 and says
// why in a C comment: both exports show that reason, and neither passes it off as a result.
TEST_F(EndToEndTest, ARejectedRequestIsToldByBothExports)
{
    QTemporaryDir scratch;
    host.dialogs().folders.push_back(scratch.path());
    const QString reason = QStringLiteral(
        "HTTP 400: zr540-gen-service: request rejected; txLen: has no value (the field was left empty); enter a number");
    page.model().formData().set(config::key::txLen, nullptr);

    QTest::mouseClick(page.basicSettingTab()->headerExportButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !messagesShown().isEmpty(); }));
    EXPECT_EQ(messagesShown().join(u'\n').toStdString(), (QStringLiteral("生成头文件失败:") + reason).toStdString());
    EXPECT_FALSE(page.preview()->isVisible());
    EXPECT_EQ(host.storedItem(QStringLiteral("headerFile")), std::nullopt);

    QTest::mouseClick(page.basicSettingTab()->projectExportButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return messagesShown().size() == 2; }));
    EXPECT_EQ(messagesShown().last().toStdString(), (QStringLiteral("导出失败:") + reason).toStdString());
    EXPECT_TRUE(host.dialogs().opened.empty());
    EXPECT_TRUE(filesUnder(scratch.path()).isEmpty());
}

} // namespace
} // namespace zr::ui
