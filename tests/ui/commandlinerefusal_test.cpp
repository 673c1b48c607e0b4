// A command line the tool cannot follow is told in a message box that names the reason and
// the usage, over no window, and that returns once the user closes it.
#include "host/appidentity.h"
#include "ui/document/commandlinerefusal.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

TEST(CommandLineRefusal, TheBoxNamesTheReasonAndTheUsage)
{
    QString title;
    QString text;
    QString details;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        details = box->informativeText();
        box->accept();
    });
    tellCommandLineRefused(QStringLiteral("unknown option '<x>'"), QStringLiteral("usage: zr540-codegen [FILE]"));
    EXPECT_EQ(title, QString::fromUtf8(host::kWindowTitle));
    EXPECT_EQ(text, QStringLiteral("命令行参数有误，工具没有启动。"));
    // Each on a line of its own that does not wrap, the reason shown as it was given.
    EXPECT_EQ(details, QStringLiteral("<p style=\"white-space:pre\">unknown option '&lt;x&gt;'<br>usage: zr540-codegen [FILE]</p>"));
}

} // namespace
} // namespace zr::ui
