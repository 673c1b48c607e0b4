// A header export from the keyboard alone, against the reference service: Tab to
// "导出配置文件", Space shows the service's header in the preview; Tab goes round back, save,
// copy and the code; Space copies and saves; Space on back returns to the page with the focus
// on the export button, and Enter there exports again.
#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "ui/page/exportbutton.h"
#include "ui/page/homepage.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"
#include "tests/genservice/support/testserver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

class KeyboardExportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tool.showAndStart(true)); }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key)
    {
        QWidget* target = focused() ? focused() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
    // Tab until `target` holds the focus; false when a round of the page never reaches it.
    static bool tabTo(const QWidget* target)
    {
        for (int i = 0; i < 60 && focused() != target; ++i)
            press(Qt::Key_Tab);
        return focused() == target;
    }

    genservice::test::TestServer service;
    test::TestHost host;
    test::TestPage tool {host.channel(), QStringLiteral("http://127.0.0.1:%1/zr540/").arg(service.port())};
    HomePage& page = tool.page;
};

TEST_F(KeyboardExportTest, HeaderExportFromStartToPreviewAndBack)
{
    ExportButton* exportHeader = page.basicSettingTab()->headerExportButton();
    ASSERT_TRUE(tabTo(exportHeader));
    press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return page.isPreviewShown() && !page.preview()->text().isEmpty(); }));
    CodePreview* preview = page.preview();
    const auto answer = service.post("queryHeaderFile", page.model().buildGenerationRequest());
    EXPECT_EQ(preview->text(), QString::fromStdString(answer.body));

    // Under the preview Tab stays in it, in reading order.
    auto* back = preview->findChild<QToolButton*>(QStringLiteral("back"));
    auto* save = preview->findChild<QPushButton*>(QStringLiteral("导出头文件"));
    ASSERT_EQ(focused(), preview->codeBlock());
    QList<QWidget*> round;
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
        round << focused();
    }
    EXPECT_EQ(round, (QList<QWidget*> {back, save, preview->copyButton(), preview->codeBlock()}));

    ASSERT_TRUE(tabTo(preview->copyButton()));
    QApplication::clipboard()->clear();
    press(Qt::Key_Space);
    EXPECT_EQ(QApplication::clipboard()->text(), preview->lineFeedText());

    QTemporaryDir scratch;
    const QString target = QDir(scratch.path()).filePath(QStringLiteral("easy_reg.h"));
    host.dialogs().saves.push_back(target);
    ASSERT_TRUE(tabTo(save));
    press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(target).size() > 0; }));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), preview->lineFeedText());

    ASSERT_TRUE(tabTo(back));
    press(Qt::Key_Space);
    EXPECT_FALSE(page.isPreviewShown());
    EXPECT_EQ(focused(), exportHeader);

    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return page.isPreviewShown(); }));
    ASSERT_TRUE(tabTo(back));
    press(Qt::Key_Space);
    EXPECT_FALSE(page.isPreviewShown());
    EXPECT_EQ(focused(), exportHeader);
}

} // namespace
} // namespace zr::ui
