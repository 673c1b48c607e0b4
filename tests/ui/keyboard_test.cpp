// The page from the keyboard alone: Tab and Shift+Tab go over it in reading order (the
// document buttons with the header import, the list, the tab bar, the form row by row, the export buttons), the
// arrows move the list's row and Enter applies it, the arrows choose in a select, Esc
// dismisses the notices newest first, and the focus shows.
#include "ui/page/addresstab.h"
#include "ui/page/basicsettingtab.h"
#include "ui/configlist/configlistmodel.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportbutton.h"
#include "ui/formcontrols/fieldrow.h"
#include "ui/formcontrols/helpicon.h"
#include "ui/common/messagenotice.h"
#include "ui/common/messages.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "ui/registers/registerstab.h"
#include "ui/formcontrols/richtooltip.h"
#include "tests/ui/support/testwindow.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

namespace key = config::key;

// Checks keyboard use by sending keys to whichever widget holds the focus and then looking at
// where the focus went and what the model, the list or the notices show. The window has to be
// active first, since without that no widget of it holds the keyboard focus. The tab order is
// tested by walking a full round from the first document button and comparing the widgets passed,
// while the other tests set the focus on one widget and press keys from there.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tool.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tool.window));
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Looked up anew for each key, so a series of presses follows the focus. A failed ASSERT
        // leaves only this helper: the caller goes on, with the test marked as failed.
        QWidget* target = focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // The widgets Tab reaches from the first document button, once round.
    QList<QWidget*> tabRound(Qt::Key key = Qt::Key_Tab)
    {
        QWidget* start = tool.actions.button(tool.actions.openAction());
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> round {start};
        // The limit ends the walk if the focus gets caught somewhere and never returns to the
        // start. The start is listed once: stops A, B, C give a round of three, as the return to A
        // ends the loop before it is added.
        for (int i = 0; i < 200; ++i) {
            press(key);
            if (focused() == start)
                return round;
            round << focused();
        }
        QStringList names;
        for (QWidget* w : round.mid(0, 40))
            names << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        ADD_FAILURE() << "Tab never came back to the first document button: " << names.join(u'|').toStdString();
        return round;
    }

    // Finds the control by the field's caption, which is its object name. A field without a cell
    // on the tab gives nullptr, so a caller must check before using the result.
    QWidget* control(config::FieldKey field) const
    {
        for (FieldRow* cell : tool.page->basicSettingTab()->cells()) {
            if (cell->control()->objectName() == QString::fromUtf8(config::descriptorOf(field).caption.data()))
                return cell->control();
        }
        return nullptr;
    }

    test::TestWindow tool;
};

TEST_F(KeyboardTest, TabGoesOverThePageInReadingOrderAndShiftTabBack)
{
    BasicSettingTab* basic = tool.page->basicSettingTab();
    const QList<QWidget*> expected {
        tool.actions.button(tool.actions.openAction()), tool.actions.button(tool.actions.saveAction()),
        tool.actions.button(tool.actions.saveAsAction()), tool.actions.button(tool.actions.importHeaderAction()),
        tool.page->configList()->table(), tool.page->tabs()->tabBar(),
        control(key::trxMode), control(key::chipMode), control(key::workMode), control(key::channel),
        control(key::dataRate), control(key::txPower), control(key::crc), control(key::enWhite),
        control(key::txLen), control(key::rxLen), control(key::spiClk), basic->spiClkHelp(),
        basic->headerExportButton(), basic->projectExportButton(),
    };
    const QList<QWidget*> round = tabRound();
    // The first preset leaves some controls disabled; those are no stops.
    EXPECT_EQ(round, expected);
    QList<QWidget*> back = tabRound(Qt::Key_Backtab);
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(back, expected);

    // On the Address tab the tab bar leads to the address fields, row by row.
    tool.page->tabs()->setCurrentIndex(HomePage::kAddressTabIndex);
    AddressTab* address = tool.page->addressTab();
    QCoreApplication::processEvents();
    const QList<QWidget*> addressRound = tabRound();
    const QList<QWidget*> landmarks {
        tool.page->tabs()->tabBar(),
        address->findChild<QLineEdit*>(QStringLiteral("TxAddress Addr[39:32]")),
        address->findChild<QLineEdit*>(QStringLiteral("TxAddress Addr[7:0]")),
        address->findChild<QLineEdit*>(QStringLiteral("RxAddress Addr[39:32]")),
        address->editor()->pipeTag(1),
        address->editor()->pipeTag(5),
    };
    qsizetype last = -1;
    for (QWidget* landmark : landmarks) {
        const qsizetype at = addressRound.indexOf(landmark);
        EXPECT_GT(at, last) << landmark->objectName().toStdString();
        last = at;
    }

    // On the Registers tab the tab bar leads to the register table, then to the button that
    // compares it with a dump, the last stop.
    tool.page->tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
    QCoreApplication::processEvents();
    const QList<QWidget*> registersRound = tabRound();
    ASSERT_GE(registersRound.size(), 3);
    EXPECT_EQ(registersRound.mid(registersRound.size() - 3),
              (QList<QWidget*> {tool.page->tabs()->tabBar(), tool.page->registersTab()->view(),
                                tool.page->registersTab()->findChild<QPushButton*>(QStringLiteral("compareWithDump"))}));
}

TEST_F(KeyboardTest, TheArrowsMoveTheListsRowAndEnterAppliesIt)
{
    QTableView* table = tool.page->configList()->table();
    // The focus is put on the stop before the list so that a real Tab brings it into the table, as
    // the keyboard row is tied to the table having the focus.
    tool.actions.button(tool.actions.importHeaderAction())->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), table);
    // The keyboard starts on the applied row; another one it is on shows grey.
    ConfigListModel* rows = tool.page->configList()->tableModel();
    EXPECT_EQ(rows->keyboardRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(rows->keyboardRow(), 2);
    EXPECT_EQ(rows->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(kHoveredRowColour));
    EXPECT_EQ(rows->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(kSelectedRowColour));
    EXPECT_EQ(tool.model.selectedRow(), 0); // moving applies nothing
    press(Qt::Key_Return);
    EXPECT_EQ(tool.model.selectedRow(), 2);
    EXPECT_EQ(tool.model.record().number(key::workMode), tool.model.configList()[2].number(key::workMode));
    press(Qt::Key_Up);
    // Qt reports the main Return key and the keypad's Enter as different keys; the test uses one
    // of each, and both must apply the row.
    press(Qt::Key_Enter);
    EXPECT_EQ(tool.model.selectedRow(), 1);
    EXPECT_EQ(tool.model.record().number(key::trxMode), 0);
    press(Qt::Key_Tab);
    // -1 stands for no keyboard row, once the focus has left the table.
    EXPECT_EQ(rows->keyboardRow(), -1);
}

TEST_F(KeyboardTest, TheArrowsChooseInASelect)
{
    auto* dataRate = qobject_cast<QComboBox*>(control(key::dataRate));
    ASSERT_NE(dataRate, nullptr);
    dataRate->setFocus(Qt::TabFocusReason);
    const auto before = tool.model.record().number(key::dataRate);
    press(Qt::Key_Down);
    EXPECT_NE(tool.model.record().number(key::dataRate), before);
    // The record must hold the item's data, not its position in the list. The Up that follows
    // undoes exactly one Down, so the first value has to return.
    EXPECT_EQ(tool.model.record().number(key::dataRate), dataRate->currentData().toInt());
    press(Qt::Key_Up);
    EXPECT_EQ(tool.model.record().number(key::dataRate), before);
}

TEST_F(KeyboardTest, EscDismissesTheNoticesNewestFirst)
{
    control(key::channel)->setFocus(Qt::TabFocusReason);
    showMessage(tool.page, MessageKind::Error, QStringLiteral("first"));
    showMessage(tool.page, MessageKind::Success, QStringLiteral("second"));
    const auto shown = [this] {
        QStringList texts;
        for (const MessageNotice* notice : MessageNotice::noticesOf(&tool.window))
            texts << notice->text();
        return texts;
    };
    // The notices are listed oldest first, so the newest is the last entry and the first Esc must
    // leave "first" standing.
    ASSERT_EQ(shown(), (QStringList {QStringLiteral("first"), QStringLiteral("second")}));
    press(Qt::Key_Escape);
    // A notice may take a moment to go, hence the wait. It is an ASSERT because a second Esc
    // pressed while the first notice is still closing would prove nothing about the order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 1; }));
    EXPECT_EQ(shown(), QStringList {QStringLiteral("first")});
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().isEmpty(); }));
    EXPECT_EQ(focused(), control(key::channel)); // the focus stays where it was
}

// The document buttons' own focus was a faint dotted line: their ring is the primary
// colour, two pixels wide, all round.
TEST_F(KeyboardTest, TheDocumentButtonsShowTheFocusAsARingInThePrimaryColour)
{
    applyTheme(*qApp);
    QWidget* button = tool.actions.button(tool.actions.openAction());
    ASSERT_NE(button, nullptr);
    const auto ringPixels = [button] {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(kPrimaryColour) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(ringPixels(), 0);
    button->setFocus(Qt::TabFocusReason);
    EXPECT_GE(ringPixels(), 3 * (button->width() + button->height()));
}

// A ring shows on an export button reached by Tab, not on one clicked.
TEST_F(KeyboardTest, TheFocusShowsOnAnExportButtonReachedByTab)
{
    ExportButton* button = tool.page->basicSettingTab()->projectExportButton();
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    EXPECT_NE(button->grab().toImage(), plain);
    // Setting the focus on a widget that already has it changes nothing, so it must be cleared
    // first for the mouse reason to take effect.
    button->clearFocus();
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(button->grab().toImage(), plain);
}

TEST_F(KeyboardTest, TheHelpShowsWhileItsIconHoldsTheFocus)
{
    HelpIcon* help = tool.page->basicSettingTab()->spiClkHelp();
    help->setFocus(Qt::TabFocusReason);
    ASSERT_NE(help->tooltip(), nullptr);
    EXPECT_TRUE(help->tooltip()->isVisible());
    // Tab moves the focus on to the next stop, and losing it must hide the help without any
    // pointer movement.
    press(Qt::Key_Tab);
    EXPECT_FALSE(help->tooltip()->isVisible());
}

} // namespace
} // namespace zr::ui
