// The "BasicSetting" form on the page: which cells take input, the bounds each input keeps,
// the hidden cells, the SPI CLK help and the export buttons.
#include "ui/page/basicsettingtab.h"
#include "ui/formcontrols/boundnumberinput.h"
#include "ui/formcontrols/boundselect.h"
#include "host/commandchannel.h"
#include "ui/page/exportbutton.h"
#include "ui/formcontrols/fieldrow.h"
#include "ui/formcontrols/helpicon.h"
#include "ui/page/homepage.h"
#include "ui/common/messagenotice.h"
#include "ui/formcontrols/richtooltip.h"
#include "tests/ui/support/testpage.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

namespace key = config::key;

// Works the BasicSetting form on a live page with keys and mouse, then compares the controls with
// the values stored in the model. SetUp shows and starts the page before each test, since focus,
// visibility and layout mean nothing until then. The helpers find controls by caption, choose
// entries or type values as a user would, and read the stored field, so a test covers the whole
// way from key press to record. The channel is declared before the page that uses it, and `page`
// is just a reference into `tool`.
class BasicSettingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tool.showAndStart(true)); }

    // Captions double as object names and are decoded as UTF-8, because one of them holds Chinese
    // characters. An unknown caption gives null.
    BoundSelect* select(const char* caption) { return page.findChild<BoundSelect*>(QString::fromUtf8(caption)); }
    BoundNumberInput* input(const char* caption) { return page.findChild<BoundNumberInput*>(QString::fromUtf8(caption)); }
    const config::FieldValue& field(config::FieldKey key) { return page.model().record().value(key); }

    // Picks an entry the way a user does: opens nothing, steps with the keyboard.
    void choose(const char* caption, const QString& label)
    {
        BoundSelect* box = select(caption);
        ASSERT_NE(box, nullptr) << caption;
        const int target = box->findText(label);
        ASSERT_GE(target, 0) << label.toStdString();
        box->setFocus();
        // Moves one entry at a time, so entries between the start and the target are selected on
        // the way and their rules run as well. The box has to be enabled: a disabled one ignores
        // keys and the loop would not end.
        while (box->currentIndex() < target)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > target)
            QTest::keyClick(box, Qt::Key_Up);
    }

    void typeAndLeave(const char* caption, const QString& text)
    {
        // Leaving the field is part of the input, because the bounds are applied when focus goes.
        // Selecting the old text first makes the new value replace it and not extend it.
        BoundNumberInput* box = input(caption);
        ASSERT_NE(box, nullptr) << caption;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab); // focus moves on to the next control
    }

    std::set<QString> disabledCaptions()
    {
        std::set<QString> out;
        for (FieldRow* cell : page.basicSettingTab()->cells()) {
            // Cells hidden on purpose are left out, so the result holds just the controls that a
            // user can see but not operate.
            if (!cell->isHidden() && !cell->control()->isEnabled())
                out.insert(cell->control()->objectName());
        }
        return out;
    }

    host::CommandChannel channel;
    test::TestPage tool {channel};
    HomePage& page = tool.page;
};

TEST_F(BasicSettingTest, DisabledSetFollowsWorkModeAndChipMode)
{
    const std::set<QString> workModeDependent {"ENDPL", "TxNoAck", "TrxDelayTimeUs", "RxTimeoutUs", "AutoDelayUs", "AutoMaxCnt"};
    // Two causes add up at the start: the work mode disables six controls and the chip mode two
    // more. The steps below lift first one cause and then the other.
    std::set<QString> atStart = workModeDependent;
    atStart.insert({"Endian", "CrcSkipAddr"});
    EXPECT_EQ(disabledCaptions(), atStart);

    choose("WorkMode", "enhance");
    EXPECT_EQ(disabledCaptions(), (std::set<QString> {"Endian", "CrcSkipAddr"}));

    choose("ChipMode", "VX2");
    EXPECT_TRUE(disabledCaptions().empty());

    choose("Endian", "little");
    // Confirms that "little" was stored as 0. Without that, the 1 expected after the chip change
    // could simply be the old value.
    ASSERT_EQ(field(key::endian), 0);
    for (const char* chip : {"K3M", "VX1"}) {
        SCOPED_TRACE(chip);
        choose("ChipMode", chip);
        EXPECT_FALSE(select("Endian")->isEnabled());
        // A disabled control sends no value the user cannot see: these chips are big-endian.
        EXPECT_EQ(select("Endian")->currentText(), QStringLiteral("big"));
        EXPECT_EQ(field(key::endian), 1);
        // Of the two chips in this loop, VX1 allows CrcSkipAddr and K3M does not, so the two
        // controls do not follow one common condition.
        EXPECT_EQ(select("CrcSkipAddr")->isEnabled(), std::string(chip) == "VX1");
    }
}

TEST_F(BasicSettingTest, EachInputKeepsItsOwnBoundsOnLeaving)
{
    choose("WorkMode", "enhance"); // so the enhance-only inputs take input
    struct Row {
        const char* caption;
        config::FieldKey key;
        const char* typed;
        int kept;
    };
    // Rows run in order on the same form. Channel and AutoMaxCnt appear twice to reach both ends:
    // 3000 falls to 2485 and 100 rises to 2400, while 0 rises to 1 and 16 falls to 15.
    const Row rows[] = {
        {"Channel", key::channel, "3000", 2485},
        {"Channel", key::channel, "100", 2400},
        {"TxPower", key::txPower, "12", 9},
        {"TxLength", key::txLen, "65", 64},
        {"RxLength", key::rxLen, "99", 64},
        {"TrxDelayTimeUs", key::tRxDelayTimeUs, "40000", 32767},
        {"RxTimeoutUs", key::rxTimeoutUs, "70000", 65535},
        {"AutoMaxCnt", key::autoMaxCnt, "0", 1},
        {"AutoMaxCnt", key::autoMaxCnt, "16", 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        typeAndLeave(r.caption, QString::fromLatin1(r.typed));
        EXPECT_EQ(field(r.key), r.kept);
        // The text is checked as well as the record, since a corrected value that was stored but
        // not shown would mislead the user.
        EXPECT_EQ(input(r.caption)->text(), QString::number(r.kept));
    }
}

TEST_F(BasicSettingTest, EnhanceLowersLengthBoundsWithoutTouchingAnEnteredLengthUntilFocusLeaves)
{
    typeAndLeave("TxLength", QStringLiteral("100"));
    ASSERT_EQ(field(key::txLen), 100); // 128 is the bound in normal mode

    choose("WorkMode", "enhance");
    // The mode change lowers the bound from 128 to 64 but must leave the entered 100 alone, both
    // in the record and on screen.
    EXPECT_EQ(field(key::txLen), 100);
    EXPECT_EQ(input("TxLength")->text(), QStringLiteral("100"));

    // Nothing is typed here. Entering and leaving the field is enough to apply the new bound and
    // turn 100 into 64.
    input("TxLength")->setFocus();
    QTest::keyClick(input("TxLength"), Qt::Key_Tab);
    EXPECT_EQ(field(key::txLen), 64);
    EXPECT_EQ(input("TxLength")->text(), QStringLiteral("64"));
}

TEST_F(BasicSettingTest, AutoDelayThatIsNoMultipleOf250IsResetWithAnErrorMessage)
{
    choose("WorkMode", "enhance");
    struct Row {
        const char* typed;
        config::FieldValue kept;
        bool message;
    };
    // 500 is twice 250 and stays. 300 leaves a remainder of 50, so it becomes 0 and a message
    // appears. 4100 is first cut to 4000, which is 16 times 250, so no message follows.
    const Row rows[] = {
        {"500", 500, false},
        {"300", 0, true},
        {"4100", 4000, false}, // the bound first, then the check passes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Clears the notices of the previous row so that the count below belongs to this one.
        // findChildren() returns a separate list, so deleting while looping over it is fine.
        for (auto* old : page.findChildren<MessageNotice*>())
            delete old;
        typeAndLeave("AutoDelayUs", QString::fromLatin1(r.typed));
        EXPECT_EQ(field(key::autoDelayUs), r.kept);
        const auto notices = page.findChildren<MessageNotice*>();
        ASSERT_EQ(notices.size(), r.message ? 1 : 0);
        if (r.message) {
            EXPECT_EQ(notices.front()->kind(), MessageKind::Error);
            EXPECT_EQ(notices.front()->text(), QStringLiteral("自动延时必须为250的倍数"));
        }
    }
}

TEST_F(BasicSettingTest, WorkModeChoiceRunsTheChipZeroRule)
{
    // Under chip mode 0 the user's work-mode choice clears the two skip flags.
    page.model().formData().set(key::scrSkipAddr, 1);
    choose("WorkMode", "enhance");
    EXPECT_EQ(field(key::scrSkipAddr), 0);
    EXPECT_EQ(select("ENDPL")->currentText(), QStringLiteral("enable"));
    EXPECT_EQ(input("RxTimeoutUs")->text(), QStringLiteral("802"));
}

TEST_F(BasicSettingTest, GridHoldsNineteenCellsFourToALineAndTwoThatNeverShow)
{
    const QStringList visibleOrder {"TrxMode", "ChipMode", "WorkMode", "Channel", "DataRate", "TxPower", "Crc",
                                    "ENDPL", "EnWhiten", "TxNoAck", "Endian", "CrcSkipAddr", "TxLength", "RxLength",
                                    "SPI CLK", "TrxDelayTimeUs", "RxTimeoutUs", "AutoDelayUs", "AutoMaxCnt"};
    const auto& cells = page.basicSettingTab()->cells();
    // Nineteen shown cells and two hidden ones. The hidden ones still exist and keep their
    // controls, which are checked further down.
    ASSERT_EQ(cells.size(), 21);
    QStringList shown;
    QList<QPoint> places;
    for (FieldRow* cell : cells) {
        if (cell->isVisible()) {
            shown << cell->control()->objectName();
            places << cell->pos();
        }
    }
    EXPECT_EQ(shown, visibleOrder);
    // Lines of four: the same left edges every fourth cell, a new line after each fourth.
    for (int i = 4; i < places.size(); ++i) {
        // Compares each cell with the one four places earlier, so cell 4 must stand directly below
        // cell 0 and cell 5 below cell 1.
        EXPECT_EQ(places[i].x(), places[i - 4].x()) << i;
        EXPECT_GT(places[i].y(), places[i - 4].y()) << i;
    }
    EXPECT_EQ(places[3].y(), places[0].y());
    const int lineWidth = cells.front()->parentWidget()->width();
    EXPECT_NEAR(cells.front()->width(), (lineWidth - 3 * 12) / 4, 2);

    for (const char* hidden : {"手动PID", "EnRxPlLenLimit"}) {
        SCOPED_TRACE(hidden);
        auto* control = page.findChild<BoundSelect*>(QString::fromUtf8(hidden));
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isVisible());
        // The surrounding cell has to be hidden too, or its caption would remain on the form
        // without a control.
        EXPECT_TRUE(control->parentWidget()->isHidden());
    }
    // The fifth line holds three cells and nothing follows them in the grid.
    auto* grid = qobject_cast<QGridLayout*>(cells.front()->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    // Nineteen cells fill four lines of four and leave three for the fifth, so row 4 is the last
    // one and its column 3 is empty.
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->itemAtPosition(4, 3), nullptr);

    // Applying rows does not bring them back.
    page.model().selectRow(5);
    EXPECT_FALSE(page.findChild<BoundSelect*>(QStringLiteral("EnRxPlLenLimit"))->isVisible());
}

TEST_F(BasicSettingTest, UnitsStandInTheirCells)
{
    // The last two captions have no unit. Their unit area must still be 40 pixels wide, so that
    // the inputs keep the same width in every listed cell.
    const std::pair<const char*, const char*> units[] = {
        {"Channel", "MHz"}, {"DataRate", "bps"}, {"TxPower", "dBm"}, {"TxLength", "bytes"}, {"RxLength", "bytes"},
        {"TrxDelayTimeUs", "us"}, {"RxTimeoutUs", "us"}, {"AutoDelayUs", "us"}, {"AutoMaxCnt", ""}, {"Crc", ""},
    };
    for (const auto& [caption, unit] : units) {
        SCOPED_TRACE(caption);
        auto* cell = page.findChild<FieldRow*>(QString::fromLatin1(caption) + QStringLiteral("Cell"));
        ASSERT_NE(cell, nullptr);
        auto* text = cell->unitArea()->findChild<QLabel*>(QStringLiteral("unitText"));
        EXPECT_EQ(text->text(), QString::fromLatin1(unit));
        EXPECT_EQ(cell->unitArea()->width(), 40);
    }
}

TEST_F(BasicSettingTest, SpiClkHelpShowsNineLinesToTheLeftOfTheIcon)
{
    HelpIcon* icon = page.basicSettingTab()->spiClkHelp();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(icon->parentWidget()->parentWidget()->objectName(), QStringLiteral("SPI CLKCell"));

    QTest::mouseMove(icon, icon->rect().center());
    // The tooltip may not exist until the pointer has rested on the icon, so the pointer is tested
    // first and the check is repeated until the tooltip is visible.
    QTRY_VERIFY(icon->tooltip() && icon->tooltip()->isVisible());
    RichTooltip* tip = icon->tooltip();
    // The icon's rectangle is converted to the coordinates of the tooltip's parent, because
    // geometry() is relative to that parent and the two could not be compared otherwise.
    const QRect iconInWindow(icon->mapTo(tip->parentWidget(), QPoint(0, 0)), icon->size());
    EXPECT_LT(tip->geometry().right(), iconInWindow.left());
    EXPECT_NEAR(tip->geometry().center().y(), iconInWindow.center().y(), 1);
    EXPECT_LE(tip->width(), 900);

    // Parsing the text as HTML gives one block for each line shown, so the count and the contents
    // are checked without depending on the markup.
    QTextDocument doc;
    doc.setHtml(tip->text());
    ASSERT_EQ(doc.blockCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const QTextBlock block = doc.findBlockByNumber(i);
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(block.charFormat().fontWeight() >= QFont::Bold || block.begin().fragment().charFormat().fontWeight() >= QFont::Bold,
                  i == 0 || i == 7);
        EXPECT_FALSE(block.text().contains(QStringLiteral("  "))); // runs of blanks show as one
    }
    EXPECT_EQ(doc.findBlockByNumber(0).text(),
              QStringLiteral("●enhance发送端：TRxDelay = 0us, RxTimeout = Trxesc + Ttxsetup + Twritefifo + Tota + 100us"));
    EXPECT_EQ(doc.findBlockByNumber(7).text(), QStringLiteral("●enhance接收端：TRxDelay = Twritefifo * 1.1， RxTimeout = 0us"));

    // The colours are the point of this check: cyan inside, a light border around it.
    const QImage image = tip->grab().toImage();
    // Column 0 at half height falls on the border and column 4 just inside it, clear of the text
    // and the rounded corners.
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(QStringLiteral("#e9e9e9")));
    EXPECT_EQ(image.pixelColor(4, image.height() / 2), QColor(QStringLiteral("#13C2C2")));

    QTest::mouseMove(select("DataRate"));
    QTRY_VERIFY(!tip->isVisible());
}

TEST_F(BasicSettingTest, BusyExportButtonIgnoresClicks)
{
    BasicSettingTab* tab = page.basicSettingTab();
    // Holding the setter and the signal as member pointers lets both buttons go through the same
    // steps.
    struct Row {
        ExportButton* button;
        void (BasicSettingTab::*setBusy)(bool);
        void (BasicSettingTab::*requested)();
    };
    const Row rows[] = {
        {tab->headerExportButton(), &BasicSettingTab::setHeaderExportBusy, &BasicSettingTab::headerExportRequested},
        {tab->projectExportButton(), &BasicSettingTab::setProjectExportBusy, &BasicSettingTab::projectExportRequested},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button->text().toStdString());
        // A flow that sets its busy flag on the request, as the exports do.
        auto connection = QObject::connect(tab, r.requested, tab, [&] { (tab->*r.setBusy)(true); });
        QSignalSpy requests(tab, r.requested);
        QTest::mouseClick(r.button, Qt::LeftButton);
        EXPECT_EQ(requests.count(), 1);
        EXPECT_TRUE(r.button->isBusy());
        // The button is busy by now, so neither this click nor the Space key may send a request,
        // and the count stays at 1.
        QTest::mouseClick(r.button, Qt::LeftButton);
        r.button->setFocus();
        QTest::keyClick(r.button, Qt::Key_Space);
        EXPECT_EQ(requests.count(), 1);
        // The handler goes before the flag is cleared, so the last click is counted as the second
        // request without making the button busy again.
        QObject::disconnect(connection);
        (tab->*r.setBusy)(false);
        QTest::mouseClick(r.button, Qt::LeftButton);
        EXPECT_EQ(requests.count(), 2);
    }
}

TEST_F(BasicSettingTest, ExportButtonsStandRightOfTheFrameFormatBox)
{
    BasicSettingTab* tab = page.basicSettingTab();
    auto* box = tab->findChild<QWidget*>(QStringLiteral("FrameFormat"));
    ASSERT_NE(box, nullptr);
    ExportButton* header = tab->headerExportButton();
    ExportButton* project = tab->projectExportButton();
    // Positions are converted to the tab's coordinates, since pos() is relative to each widget's
    // own parent and the parents may differ.
    const QPoint headerAt = header->mapTo(tab, QPoint(0, 0));
    const QPoint projectAt = project->mapTo(tab, QPoint(0, 0));
    EXPECT_GE(headerAt.x(), box->mapTo(tab, QPoint(box->width(), 0)).x());
    // The second button starts 10 pixels below the first: with the first at y = 20 and 40 high,
    // the second is at 70.
    EXPECT_EQ(projectAt.y(), headerAt.y() + header->height() + 10);
    EXPECT_EQ(header->background(), QColor(QStringLiteral("#67c23a")));
    EXPECT_EQ(project->background(), QColor(QStringLiteral("#f56c6c")));
    EXPECT_EQ(header->text(), QStringLiteral("导出配置文件"));
    EXPECT_EQ(project->text(), QStringLiteral("导出工程代码"));
}

} // namespace
} // namespace zr::ui
