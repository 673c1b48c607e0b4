// Notices at the top centre of the window: one at a time, with the kind's icon, gone after 3 s.
#include "messagenotice.h"
#include "messages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

QList<MessageNotice*> noticesOf(QWidget& window)
{
    return window.findChildren<MessageNotice*>();
}

TEST(Messages, NewNoticeReplacesTheShownOneAtTheTopCentre)
{
    QWidget window;
    window.resize(1200, 680);
    auto* inner = new QWidget(&window);
    window.show();

    showMessage(inner, MessageKind::Error, QStringLiteral("生成头文件失败:timeout"));
    showMessage(inner, MessageKind::Success, QStringLiteral("导出成功！"));
    const auto notices = noticesOf(window);
    ASSERT_EQ(notices.size(), 1);
    MessageNotice* notice = notices.front();
    EXPECT_EQ(notice->parentWidget(), &window); // over the window, not the widget that asked
    EXPECT_EQ(notice->kind(), MessageKind::Success);
    EXPECT_EQ(notice->text(), QStringLiteral("导出成功！"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_NEAR(notice->geometry().center().x(), 600, 1);
    EXPECT_EQ(notice->y(), MessageNotice::kTopOffset);

    window.resize(800, 600); // stays centred when the window changes size
    EXPECT_NEAR(notice->geometry().center().x(), 400, 1);
}

TEST(Messages, IconColourTellsTheKind)
{
    QWidget window;
    window.resize(600, 200);
    window.show();
    for (const auto& [kind, colour] : {std::pair {MessageKind::Success, QColor("#67c23a")}, std::pair {MessageKind::Error, QColor("#f56c6c")}}) {
        showMessage(&window, kind, QStringLiteral("x"));
        const QImage image = noticesOf(window).front()->grab().toImage();
        // The icon's disc, clear of the white mark in its middle.
        EXPECT_EQ(image.pixelColor(15 + 2, image.height() / 2), colour);
    }
}

TEST(Messages, NoticeIsGoneAfterThreeSeconds)
{
    QWidget window;
    window.show();
    showMessage(&window, MessageKind::Error, QStringLiteral("请先保存参数!"));
    ASSERT_EQ(noticesOf(window).size(), 1);
    QTest::qWait(kMessageDurationMs - 500);
    EXPECT_EQ(noticesOf(window).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticesOf(window).isEmpty(); }, 1500));
}

} // namespace
} // namespace zr::ui
