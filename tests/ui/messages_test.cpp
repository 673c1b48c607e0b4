// Notices at the bottom centre of the window: stacked while several are shown, with the kind's
// icon; a long one wrapped within the window, whole, its text selectable and copyable; each
// gone after 3 s, a longer one later, and none while the pointer rests on it, on a clock the
// test advances; a click away. The store's damaged file is told in one.
#include "host/keyvaluestore.h"
#include "ui/common/messagenotice.h"
#include "ui/common/messages.h"
#include "tests/ui/support/manualnoticeclock.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

QList<MessageNotice*> noticesOf(QWidget& window)
{
    return MessageNotice::noticesOf(&window);
}

TEST(Messages, NoticesStackAtTheBottomCentreAndCloseUpWhenOneGoes)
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
    // The newest lowest, the older one above it.
    EXPECT_EQ(second->geometry().bottom() + 1, 680 - MessageNotice::kBottomOffset);
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + MessageNotice::kStackGap);
    EXPECT_NEAR(second->geometry().center().x(), 600, 1);

    window.resize(800, 600); // stays centred at the bottom when the window changes size
    EXPECT_NEAR(second->geometry().center().x(), 400, 1);
    EXPECT_EQ(second->geometry().bottom() + 1, 600 - MessageNotice::kBottomOffset);

    const int secondY = second->y();
    delete second;
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->geometry().bottom() + 1 == 600 - MessageNotice::kBottomOffset; }, 1000));
    EXPECT_GT(first->y(), secondY - first->height() - MessageNotice::kStackGap); // it moved down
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
    test::ManualNoticeClock clock(&window);
    window.show();
    showMessage(&window, MessageKind::Error, QStringLiteral("请先保存参数!"));
    ASSERT_EQ(noticesOf(window).size(), 1);
    clock.advance(kMessageDurationMs - 1);
    EXPECT_EQ(noticesOf(window).size(), 1);
    EXPECT_EQ(noticesOf(window).front()->remainingMs(), 1);
    clock.advance(1);
    EXPECT_TRUE(noticesOf(window).isEmpty());
}

// A refused file with four problems, as the tool words it.
const QString kFourProblems = QStringLiteral(
    "打开配置文件失败:/home/user/projects/firmware/radio-board/config/transceiver-rev3.zr540: txPower (TxPower): "
    "12 is out of range, expected 0 to 9\n"
    "transceiver-rev3.zr540: crc (Crc): 7 is not a valid choice, expected one of 0 (disable), 1 (1bytes), 2 (2bytes), "
    "3 (3bytes)\n"
    "transceiver-rev3.zr540: rxAddr: pipe 0: expected [true or false, [5 bytes]], got [1,[204,204,204,204,204]]\n"
    "transceiver-rev3.zr540: addressEditor.sharedBytes: \"XY\" is not a byte, expected one or two hex digits or \"\"");

// Every character of the notice's text lies inside what its view shows.
void expectWholeTextShown(const MessageNotice& notice)
{
    QTextEdit* view = notice.textView();
    const QRect shown = view->viewport()->rect();
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_LE(view->document()->size().height(), shown.height());
    EXPECT_LE(shown.height(), view->document()->size().height() + 1); // and no taller
    EXPECT_LE(view->document()->idealWidth(), shown.width());
    QTextCursor cursor(view->document());
    for (const int at : {0, static_cast<int>(view->document()->characterCount()) - 1}) {
        cursor.setPosition(at);
        EXPECT_TRUE(shown.contains(view->cursorRect(cursor))) << "character " << at;
    }
}

TEST(Messages, ALongNoticeWrapsWithinTheWindowAndShowsItsWholeText)
{
    const QString unpackFailed = QStringLiteral(
        "导出失败:/home/user/projects/firmware/radio-board/keil/Project/Driver/zr540_driver_generated_registers.c: "
        "CRC-32 mismatch: the entry's data is damaged (stored 0x1C291CA3, computed 0x5E9A3F10)（所选文件夹中可能留有部分工程文件）");
    const QString unbroken = QStringLiteral("导出失败:") + QString(200, u'x') + QStringLiteral(".zip");
    QWidget window;
    window.resize(1200, 680);
    window.show();
    for (const QString& text : {kFourProblems, unpackFailed, unbroken}) {
        SCOPED_TRACE(text.left(60).toStdString());
        showMessage(&window, MessageKind::Error, text);
        MessageNotice* notice = noticesOf(window).front();
        EXPECT_EQ(notice->textView()->toPlainText(), text);
        EXPECT_GE(notice->geometry().left(), MessageNotice::kSideMargin);
        EXPECT_LE(notice->geometry().right(), window.width() - 1 - MessageNotice::kSideMargin);
        EXPECT_NEAR(notice->geometry().center().x(), window.width() / 2, 1);
        EXPECT_GE(notice->height(), 40 + QFontMetrics(notice->font()).height()); // more than one line
        expectWholeTextShown(*notice);

        window.resize(700, 680); // narrower: it wraps again within the window
        EXPECT_GE(notice->geometry().left(), MessageNotice::kSideMargin);
        EXPECT_LE(notice->geometry().right(), window.width() - 1 - MessageNotice::kSideMargin);
        expectWholeTextShown(*notice);
        window.resize(1200, 680);
        delete notice;
    }

    // A short one keeps one line as wide as its text.
    showMessage(&window, MessageKind::Success, QStringLiteral("导出成功！"));
    MessageNotice* notice = noticesOf(window).front();
    EXPECT_EQ(notice->height(), 40);
    EXPECT_LT(notice->width(), 200);
    expectWholeTextShown(*notice);
}

TEST(Messages, TheTextCanBeSelectedAndCopied)
{
    QWidget window;
    window.resize(1200, 680);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    showMessage(&window, MessageKind::Error, kFourProblems);
    MessageNotice* notice = noticesOf(window).front();
    EXPECT_FALSE(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTextEdit* view = notice->textView();
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(view->isReadOnly());

    // A drag over the start of the first line selects it, and Ctrl+C copies it.
    QTextCursor cursor(view->document());
    const QPoint from = view->cursorRect(cursor).center();
    cursor.setPosition(QStringLiteral("打开配置文件失败").size());
    const QPoint to = view->cursorRect(cursor).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("打开配置文件失败"));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("打开配置文件失败"));

    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), kFourProblems);
}

TEST(Messages, ALongerNoticeStaysLongerAndNoneGoesWhileThePointerRestsOnIt)
{
    EXPECT_EQ(messageDurationMs(QStringLiteral("导出失败:Connection refused")), kMessageDurationMs);
    EXPECT_EQ(messageDurationMs(QString(kShortMessageLength, u'x')), kMessageDurationMs);
    EXPECT_EQ(messageDurationMs(QString(kShortMessageLength + 100, u'x')), kMessageDurationMs + 100 * kMessageMsPerExtraCharacter);
    EXPECT_EQ(messageDurationMs(QString(100000, u'x')), kLongestMessageDurationMs);

    QWidget window;
    test::ManualNoticeClock clock(&window);
    window.resize(1200, 680);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    showMessage(&window, MessageKind::Error, kFourProblems);
    showMessage(&window, MessageKind::Error, QStringLiteral("请先保存参数!"));
    showMessage(&window, MessageKind::Success, QStringLiteral("导出成功！"));
    const auto notices = noticesOf(window);
    ASSERT_EQ(notices.size(), 3);
    const QPointer<MessageNotice> longer = notices[0];
    const QPointer<MessageNotice> hovered = notices[1];
    const QPointer<MessageNotice> shortOne = notices[2];

    QTest::mouseMove(hovered->textView()->viewport(), hovered->textView()->viewport()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hovered->underMouse(); }, 1000));
    EXPECT_EQ(hovered->remainingMs(), 0);
    clock.advance(kMessageDurationMs + 500);
    EXPECT_TRUE(longer);
    EXPECT_TRUE(hovered);
    EXPECT_FALSE(shortOne); // the short one went after its 3 seconds

    // Once the pointer leaves, the time runs again, with the time it had left when the
    // pointer came: all of it, as the clock stood still meanwhile.
    QTest::mouseMove(&window, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hovered->underMouse(); }, 1000));
    const int left = hovered->remainingMs();
    EXPECT_EQ(left, kMessageDurationMs);
    clock.advance(left - 1);
    EXPECT_TRUE(hovered);
    clock.advance(1);
    EXPECT_FALSE(hovered);
    EXPECT_TRUE(longer);
    clock.advance(messageDurationMs(kFourProblems) - kMessageDurationMs - 500 - left - 1);
    EXPECT_TRUE(longer);
    clock.advance(1);
    EXPECT_FALSE(longer);
}

// Resting briefly at the end of its time, a notice still stays a while once the pointer leaves.
TEST(Messages, ANoticeLeftByThePointerStaysAtLeastAWhile)
{
    QWidget window;
    test::ManualNoticeClock clock(&window);
    window.resize(1200, 680);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    showMessage(&window, MessageKind::Error, QStringLiteral("请先保存参数!"));
    const QPointer<MessageNotice> notice = noticesOf(window).front();
    clock.advance(kMessageDurationMs - 100);
    QTest::mouseMove(notice->textView()->viewport(), notice->textView()->viewport()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->underMouse(); }, 1000));
    QTest::mouseMove(&window, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->underMouse(); }, 1000));
    EXPECT_EQ(notice->remainingMs(), MessageNotice::kAfterHoverMs);
    clock.advance(MessageNotice::kAfterHoverMs - 1);
    EXPECT_TRUE(notice);
    clock.advance(1);
    EXPECT_FALSE(notice);
}

// A click on a notice, on its text or beside it, takes it away; a drag that selects text does not.
TEST(Messages, AClickThatSelectsNothingDismissesTheNotice)
{
    QWidget window;
    window.resize(1200, 680);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    showMessage(&window, MessageKind::Error, kFourProblems);
    showMessage(&window, MessageKind::Success, QStringLiteral("导出成功！"));
    const QPointer<MessageNotice> older = noticesOf(window).at(0);
    const QPointer<MessageNotice> newer = noticesOf(window).at(1);
    EXPECT_EQ(older->toolTip(), QStringLiteral("单击关闭"));

    QTextEdit* view = older->textView();
    QTextCursor cursor(view->document());
    const QPoint from = view->cursorRect(cursor).center();
    cursor.setPosition(6);
    const QPoint to = view->cursorRect(cursor).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->isVisible());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, from); // clears the selection, and then goes
    EXPECT_TRUE(QTest::qWaitFor([&] { return !older; }, 1000));
    ASSERT_TRUE(newer);
    QTest::mouseClick(newer, Qt::LeftButton, {}, QPoint(5, newer->height() / 2)); // on its icon's side
    EXPECT_TRUE(QTest::qWaitFor([&] { return !newer; }, 1000));
}

TEST(Messages, TheStoresDamagedFileIsToldOnce)
{
    QTemporaryDir profile;
    {
        QFile file(QDir(profile.path()).filePath(QString::fromLatin1(host::kStoreFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("{\"recentFiles\": [\"/work/a.zr540\"") > 0);
    }
    QWidget window;
    window.resize(1200, 680);
    window.show();
    host::KeyValueStore store(profile.path());
    tellWhenStoreIsKeptAside(store, &window);

    // Found at the start on the store's own thread, told once the event loop runs; later
    // reads and writes find a clean store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !noticesOf(window).isEmpty(); }, 1000));
    store.setAside(QStringLiteral("headerFile"), QStringLiteral("x"), [](const zr::Result<void>&) {});
    EXPECT_EQ(store.get(QStringLiteral("recentFiles")), std::nullopt);
    QTest::qWait(50);
    const auto notices = noticesOf(window);
    ASSERT_EQ(notices.size(), 1);
    const QStringList copies = QDir(profile.path()).entryList({QStringLiteral("localstorage.json.damaged-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(notices.front()->kind(), MessageKind::Error);
    EXPECT_EQ(notices.front()->text(),
              QStringLiteral("设置文件已损坏，已另存为: ") + QDir(profile.path()).filePath(copies.front()));
}

} // namespace
} // namespace zr::ui
