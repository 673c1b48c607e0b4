// The page as a whole: the list above the form, clicks on list rows and what the form shows then.
#include "ui/formcontrols/boundnumberinput.h"
#include "ui/formcontrols/boundselect.h"
#include "ui/codepreview/codepreview.h"
#include "host/commandchannel.h"
#include "ui/configlist/configlistmodel.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/addresstab.h"
#include "ui/page/basicsettingtab.h"
#include "ui/page/homepage.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "tests/ui/support/testpage.h"
#include "ui/theme/theme.h"
#include "host/mainwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace zr::ui {
namespace {

namespace key = config::key;

class HomePageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tool.showAndStart()); }

    QTableView* table() { return page.configList()->table(); }

    void clickRow(int row)
    {
        table()->scrollTo(table()->model()->index(row, 0));
        const QRect cell = table()->visualRect(table()->model()->index(row, 3));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString shown(const char* caption)
    {
        if (auto* select = page.findChild<BoundSelect*>(QString::fromLatin1(caption)))
            return select->currentText();
        return page.findChild<BoundNumberInput*>(QString::fromLatin1(caption))->text();
    }

    host::CommandChannel channel;
    test::TestPage tool {channel};
    HomePage& page = tool.page;
};

TEST_F(HomePageTest, StartsOnTheFirstRowWithTheBasicSettingTab)
{
    EXPECT_EQ(page.model().selectedRow(), 0);
    EXPECT_EQ(shown("TrxMode"), QStringLiteral("TX"));
    EXPECT_EQ(shown("Channel"), QStringLiteral("2402"));
    EXPECT_EQ(shown("TxPower"), QStringLiteral("3"));
    EXPECT_EQ(shown("Crc"), QStringLiteral("2bytes"));
    EXPECT_FALSE(page.model().record().has(key::channelName));
    EXPECT_EQ(page.tabs()->currentIndex(), 0);
    EXPECT_EQ(page.tabs()->tabText(0), QStringLiteral("BasicSetting"));
    EXPECT_EQ(page.tabs()->tabText(1), QStringLiteral("Address"));
    EXPECT_EQ(table()->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#9bdbdd"));
}

// At the start size the hint used to be cut off and the frame's bottom border hidden
// until the pane was scrolled by 25 px. Measured in the program's own theme and fonts.
TEST(HomePageLayout, TheAddressTabFitsWithoutScrollingAtTheStartSize)
{
    applyTheme(*qApp);
    host::CommandChannel channel;
    test::TestPage tool(channel);
    HomePage& page = tool.page;
    ASSERT_TRUE(tool.showAndStart());
    page.tabs()->setCurrentIndex(1);
    auto* scroll = page.addressTab()->findChild<QScrollArea*>(QStringLiteral("addressScroll"));
    ASSERT_NE(scroll, nullptr);
    QApplication::processEvents();

    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    const QRect viewport = scroll->viewport()->rect();
    for (const char* name : {"multiPipeHint", "MultiPipeAddr"}) {
        auto* widget = page.addressTab()->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(viewport.contains(shown)) << name << " at " << shown.y() << "+" << shown.height()
                                              << " in a viewport " << viewport.height() << " high";
    }
}

// Below about 1100 px the export buttons used to leave the window behind a sideways scroll
// bar; maximised, the list kept scrolling its rows over empty space below the form.
TEST(HomePageLayout, TheFormAndItsExportsFitSidewaysFromTheMinimumSizeUp)
{
    applyTheme(*qApp);
    host::CommandChannel channel;
    test::TestPage tool(channel);
    HomePage& page = tool.page;
    ASSERT_TRUE(tool.showAndStart());
    const struct {
        int width;
        int height;
    } sizes[] = {{host::kMinimumWidth, host::kMinimumHeight}, {1024, 600}, {1200, 680}, {1920, 1080}};
    for (const auto& size : sizes) {
        page.resize(size.width, size.height);
        for (const int tab : {HomePage::kBasicSettingTabIndex, HomePage::kAddressTabIndex}) {
            page.tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            auto* scroll = page.tabs()->currentWidget()->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << size.width << "x" << size.height << " tab " << tab;
        }
        page.tabs()->setCurrentIndex(HomePage::kBasicSettingTabIndex);
        QApplication::processEvents();
        auto* scroll = page.basicSettingTab()->findChild<QScrollArea*>();
        for (const char* name : {"导出配置文件", "导出工程代码"}) {
            auto* button = page.basicSettingTab()->findChild<QWidget*>(QString::fromUtf8(name));
            const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            EXPECT_LE(shown.right(), scroll->viewport()->width()) << size.width << "x" << size.height << " " << name;
        }
    }

    // The list: as at the start up to the start size, every row when the page has the room.
    QTableView* table = page.configList()->table();
    const int rows = table->model()->rowCount();
    page.resize(1200, 680);
    QApplication::processEvents();
    EXPECT_EQ(page.configList()->height(), kConfigListHeight);
    EXPECT_LT(table->viewport()->height(), rows * table->rowHeight(0));
    page.resize(1920, 1080);
    QApplication::processEvents();
    EXPECT_GE(table->viewport()->height(), rows * table->rowHeight(0));
    int columns = 0;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        columns += table->columnWidth(c);
    EXPECT_EQ(columns, table->viewport()->width()); // no empty band at the right
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
}

// The Address tab is built after the first paint or when first needed. Either way the pipes of
// the row applied at start reach its editor 200 ms after the row, and the model reads them.
TEST(HomePageAddressTab, TheFirstRowReachesTheEditorOnTimeHoweverLateTheTabIsBuilt)
{
    host::CommandChannel channel;
    auto firstRowPipes = [](const config::EditorModel& model) {
        MultiPipeAddressEditor reference;
        reference.loadConfig(model.record().numberOr(key::enMultiPipe, 0), model.record().value(key::rxAddr));
        return reference.state();
    };

    // Built once the load is due: it shows the pipes at once.
    test::TestPage lateTool(channel);
    HomePage& late = lateTool.page;
    late.start();
    QTest::qWait(MultiPipeAddressEditor::kRedrawDelayMs + 50);
    const config::AddressEditorState expected = firstRowPipes(late.model());
    ASSERT_NE(expected, config::AddressEditorState {});
    EXPECT_EQ(late.model().document().addressEditor, expected);
    EXPECT_EQ(late.addressTab()->editor()->state(), expected);

    // Built before: the load comes when it was due, not 200 ms after the build. The event loop
    // does not run until the tab is built, so no timer can fire before; at least 150 ms of the
    // load's 200 have passed by then, so it is due at most 50 ms after the build.
    test::TestPage earlyTool(channel);
    HomePage& early = earlyTool.page;
    QElapsedTimer beforeStart;
    beforeStart.start();
    early.start();
    QElapsedTimer sinceScheduled;
    sinceScheduled.start();
    while (sinceScheduled.elapsed() < MultiPipeAddressEditor::kRedrawDelayMs * 3 / 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MultiPipeAddressEditor* editor = early.addressTab()->editor();
    QElapsedTimer sinceBuild;
    sinceBuild.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->state() == expected; }, 5000));
    // Not before it is due, at the build or after it (timers never fire early).
    EXPECT_GE(beforeStart.elapsed(), MultiPipeAddressEditor::kRedrawDelayMs);
    // A load started again at the build would take its whole 200 ms from there.
    EXPECT_LT(sinceBuild.elapsed(), MultiPipeAddressEditor::kRedrawDelayMs);
    EXPECT_EQ(early.model().document().addressEditor, expected);
}

TEST_F(HomePageTest, ClickedRowIsSelectedAndTheFormShowsTheAppliedValues)
{
    struct Step {
        int row;
        std::vector<std::pair<const char*, const char*>> shownAfter;
    };
    const Step steps[] = {
        {4, {{"ChipMode", "VX1"}, {"Channel", "2410"}, {"Endian", "big"}, {"WorkMode", "normal"}, {"TrxMode", "TX"}}},
        {2, {{"ChipMode", "K3M"}, {"WorkMode", "enhance"}, {"ENDPL", "enable"}, {"TxNoAck", "disable"},
             {"RxTimeoutUs", "802"}, {"TrxDelayTimeUs", "0"}, {"Channel", "2402"}}},
        {3, {{"TrxMode", "RX"}, {"TrxDelayTimeUs", "281"}, {"RxTimeoutUs", "0"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row + 1);
        clickRow(step.row);
        EXPECT_EQ(page.model().selectedRow(), step.row);
        for (const auto& [caption, text] : step.shownAfter)
            EXPECT_EQ(shown(caption), QString::fromUtf8(text)) << caption;
        const QColor selected = table()->model()->index(step.row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_TRUE(selected == QColor("#9bdbdd") || selected == QColor("#e3e3e3")); // hovered wins while the pointer is on it
    }
    EXPECT_EQ(page.model().record().text(key::channelName), "2402MHz");
}

TEST_F(HomePageTest, ClickDiscardsEditsOfTheForm)
{
    auto* channelInput = page.findChild<BoundNumberInput*>(QStringLiteral("Channel"));
    channelInput->setFocus();
    channelInput->selectAll();
    QTest::keyClicks(channelInput, QStringLiteral("2450"));
    QTest::keyClick(channelInput, Qt::Key_Tab);
    ASSERT_EQ(page.model().record().value(key::channel), 2450);
    clickRow(0);
    EXPECT_EQ(shown("Channel"), QStringLiteral("2402"));
    EXPECT_EQ(table()->model()->index(0, 5).data().toString(), QStringLiteral("2402MHz"));
}

TEST_F(HomePageTest, ClickOnARowEndsTheEditBeforeTheRowIsApplied)
{
    auto* channelInput = page.findChild<BoundNumberInput*>(QStringLiteral("Channel"));
    channelInput->setFocus();
    channelInput->selectAll();
    QTest::keyClicks(channelInput, QStringLiteral("3000")); // out of bounds: not yet written
    clickRow(1); // a row with the same channel
    page.tabs()->setCurrentIndex(1);
    EXPECT_EQ(page.model().record().value(key::channel), 2402);
    EXPECT_EQ(channelInput->text(), QStringLiteral("2402"));
}

TEST_F(HomePageTest, ListScrollsSidewaysAndItsBodyPast120Px)
{
    QTableView* view = table();
    QCoreApplication::processEvents(); // the view lays out its rows on the next turn of the loop
    EXPECT_EQ(page.configList()->height(), 150);
    EXPECT_EQ(view->horizontalHeader()->length(), 1450);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0); // 1450 px in a 1180 px area
    EXPECT_LE(view->viewport()->height(), ConfigListView::kMaxBodyHeight);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0); // six rows are taller than the body
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HomePageTest, CoveredPageTakesNoInputAndComesBackAsItWasLeft)
{
    auto* channelInput = page.findChild<BoundNumberInput*>(QStringLiteral("Channel"));
    auto* delayInput = page.findChild<BoundNumberInput*>(QStringLiteral("AutoDelayUs"));
    ASSERT_FALSE(delayInput->isEnabled()); // by its rule, in normal mode
    page.showPreview();
    EXPECT_FALSE(channelInput->isEnabled());
    EXPECT_FALSE(table()->isEnabled());
    EXPECT_TRUE(page.preview()->isEnabled());
    QTest::keyClicks(channelInput, QStringLiteral("9"));
    EXPECT_EQ(page.model().record().value(key::channel), 2402);

    emit page.preview()->closed();
    EXPECT_FALSE(page.preview()->isVisible());
    EXPECT_TRUE(channelInput->isEnabled());
    EXPECT_TRUE(table()->isEnabled());
    EXPECT_FALSE(delayInput->isEnabled());
}

TEST_F(HomePageTest, HoveredRowTurnsGreyAndBackWhenThePointerLeaves)
{
    QTableView* view = table();
    auto colourOf = [&](int row) { return view->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
    QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(1, 2)).center());
    QTRY_COMPARE(colourOf(1), QColor("#e3e3e3"));
    QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(0, 2)).center());
    QTRY_COMPARE(colourOf(0), QColor("#e3e3e3")); // also on the selected row
    EXPECT_EQ(colourOf(1), QColor("#fff"));
    QTest::mouseMove(&page, QPoint(600, 600));
    QTRY_COMPARE(colourOf(0), QColor("#9bdbdd"));
}

// A right click used to make the clicked row the keyboard's, grey once the list had the
// keyboard, and the hovered row stayed grey behind the menu: a second selection, to the eye.
TEST_F(HomePageTest, ARightClickLeavesOnlyTheAppliedRowMarked)
{
    QTableView* view = table();
    auto colourOf = [&](int row) { return view->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
    const QPoint onRow3 = view->visualRect(view->model()->index(3, 2)).center();
    QTest::mouseMove(view->viewport(), onRow3);
    QTRY_COMPARE(colourOf(3), QColor("#e3e3e3"));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, onRow3);
    QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, onRow3, view->viewport()->mapToGlobal(onRow3));
    QApplication::sendEvent(view->viewport(), &menuRequest);
    EXPECT_FALSE(view->currentIndex().isValid() && view->currentIndex().row() == 3);
    view->setFocus(Qt::TabFocusReason); // the keyboard comes back to the list
    QApplication::processEvents();
    EXPECT_EQ(page.model().selectedRow(), 0);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        EXPECT_EQ(colourOf(row), QColor("#fff")) << "row " << row;
}

} // namespace
} // namespace zr::ui
