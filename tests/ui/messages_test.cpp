// Notices at the top centre of the window: stacked while several are shown, with the kind's
// icon, each gone after 3 s.
#include "messagenotice.h"
#include "messages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

QList<MessageNotice*> noticesOf(QWidget& window)
{
    return MessageNotice::noticesOf(&window);
}

TEST(Messages, NoticesStackAtTheTopCentreAndCloseUpWhenOneGoes)
{
    QWidget window;
    window.resize(1200, 680);
    auto* inner = new QWidget(&window);
    window.show();

    showMessage(inner, MessageKind::Error, QStringLiteral("生成头文件失败:timeout"));
    showMessage(inner, MessageKind::Success, QStringLiteral("导出成功！"));
    const auto notices = noticesOf(window);
    ASSERT_EQ(notices.size(), 2);
    MessageNotice* first = notices[0];
    MessageNotice* second = notices[1];
    EXPECT_EQ(first->parentWidget(), &window); // over the window, not the widget that asked
    EXPECT_EQ(first->kind(), MessageKind::Error);
    EXPECT_EQ(second->kind(), MessageKind::Success);
    EXPECT_EQ(second->text(), QStringLiteral("导出成功！"));
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_EQ(first->y(), MessageNotice::kTopOffset);
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + MessageNotice::kStackGap);
    EXPECT_NEAR(second->geometry().center().x(), 600, 1);

    window.resize(800, 600); // stays centred when the window changes size
    EXPECT_NEAR(second->geometry().center().x(), 400, 1);

    delete first;
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->y() == MessageNotice::kTopOffset; }, 1000));
}

TEST(Messages, IconColourTellsTheKind)
{
    QWidget window;
    window.resize(600, 200);
    window.show();
    for (const auto& [kind, colour] : {std::pair {MessageKind::Success, QColor("#67c23a")}, std::pair {MessageKind::Error, QColor("#f56c6c")}}) {
        qDeleteAll(noticesOf(window));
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
