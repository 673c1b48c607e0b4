// The "Registers" tab on the page: it follows every change, marks exactly what the last
// change altered, shows values as a firmware developer reads them (hex, the whole binary,
// what sets a field in the form's own words) in either language, leads from a field to its
// control, and copies registers with their addresses as text.
#include "host/commandchannel.h"
#include "ui/configlist/configlistview.h"
#include "config/generationrequest.h"
#include "ui/page/homepage.h"
#include "ui/registers/registermodel.h"
#include "ui/registers/registerstab.h"
#include "generator/requestparser.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"
#include "tests/ui/support/testwindow.h"
#include "config/fieldtable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zr::ui {
namespace {

namespace key = config::key;

// Runs the whole page through `tool` and reads the Registers tab's model back. A test changes the
// configuration through `formData()` or a click in the preset list, lets the event loop run, and
// then looks at the rows, their roles or the view. `marked()` gives what the model shows as
// changed, while `computedNow()` works out the register values apart from the model, so the two
// can be held against each other. Read nothing between an edit and `processEvents()`, or the rows
// may still show the state before it.
class RegistersTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test reaches `model()`
        // while `tab` is still null.
        ASSERT_TRUE(tool.showAndStart());
        tab = page.registersTab();
        // A page behind another tab is hidden; the view has to be in front before tests take row
        // positions from it or click in it.
        page.tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
        settle();
    }

    // The rules and the address editor's load 200 ms after a row is applied have run.
    void settle()
    {
        // ASSERT leaves only this helper. Called from `clickRow()`, a timeout is recorded as a
        // failure, but the test goes on with its next line.
        ASSERT_TRUE(test::waitForAddressEditor(page));
        QApplication::processEvents();
    }

    // Selects a preset as a user does, with a real click, and returns once the page has settled,
    // so values can be read straight after it.
    void clickRow(int row)
    {
        QTableView* table = page.configList()->table();
        // Scrolling comes first: the rectangle of a row outside the visible part lies outside the
        // viewport, and the click would miss it. The rectangle is in viewport coordinates, so the
        // click goes to the viewport and not to the table.
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
        settle();
    }

    RegisterModel& model() { return *tab->registers(); }

    // Finds a row by walking the model and `registers()` side by side: top row r stands for
    // `registers()[r]` and its child f for `fields[f]`. An empty `field` asks for the register's
    // own row. The index is in column 0, and callers move along with `siblingAtColumn()`. An
    // unknown name records a failure and gives an invalid index, whose data is empty, so the
    // caller's comparison fails instead of crashing.
    QModelIndex rowOf(std::string_view name, std::string_view field = {})
    {
        for (int r = 0; r < model().rowCount(); ++r) {
            const QModelIndex reg = model().index(r, 0);
            if (model().registers()[std::size_t(r)].name != name)
                continue;
            if (field.empty())
                return reg;
            for (int f = 0; f < model().rowCount(reg); ++f) {
                if (model().registers()[std::size_t(r)].fields[std::size_t(f)].name == field)
                    return model().index(f, 0, reg);
            }
        }
        ADD_FAILURE() << "no row " << name << " " << field;
        return {};
    }

    // "REG" for each marked register and "REG.FIELD" for each marked field.
    std::set<std::string> marked()
    {
        std::set<std::string> names;
        for (int r = 0; r < model().rowCount(); ++r) {
            const QModelIndex reg = model().index(r, 0);
            const std::string name(model().registers()[std::size_t(r)].name);
            if (reg.data(RegisterModel::ChangedRole).toBool())
                names.insert(name);
            // Fields are looked at even when their register is unmarked, so a field marked without
            // its register shows up in the set too.
            for (int f = 0; f < model().rowCount(reg); ++f) {
                if (model().index(f, 0, reg).data(RegisterModel::ChangedRole).toBool())
                    names.insert(name + "." + std::string(model().registers()[std::size_t(r)].fields[std::size_t(f)].name));
            }
        }
        return names;
    }

    // What the generator makes of the page's configuration now, register by register.
    std::vector<generator::DecodedRegister> computedNow()
    {
        // Takes the path from the page's document through the request and its parser to the
        // register values, without touching the `RegisterModel`. If the request is refused, the
        // failure carries the parser's error and the result is empty.
        const auto settings = generator::parseGenerationRequest(config::generationRequestOf(page.model().document()));
        EXPECT_TRUE(settings) << settings.error();
        return settings ? generator::registerValuesOf(*settings) : std::vector<generator::DecodedRegister> {};
    }

    // Declaration order matters: `tool` is built with `channel` and `page` refers into `tool`, so
    // `channel` must be constructed first and destroyed last.
    host::CommandChannel channel;
    test::TestPage tool {channel};
    HomePage& page = tool.page;
    RegistersTab* tab = nullptr;
};

TEST_F(RegistersTabTest, IsTheThirdTabBesideTheTwoThePageHad)
{
    ASSERT_EQ(page.tabs()->count(), 3);
    EXPECT_EQ(page.tabs()->tabText(0), QStringLiteral("BasicSetting"));
    EXPECT_EQ(page.tabs()->tabText(1), QStringLiteral("Address"));
    EXPECT_EQ(page.tabs()->tabText(2), QStringLiteral("Registers"));
    EXPECT_EQ(model().rowCount(), 30);
    // 0x0C is 0000 1100. PWR takes bits 5:2, so its own value is (0x0C >> 2) & 0xF = 3, the 0x3
    // that other tests here expect.
    EXPECT_EQ(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::ValueColumn).data().toString(), QStringLiteral("0x0C"));
    EXPECT_EQ(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::BinaryColumn).data().toString(),
              QStringLiteral("0000 1100"));
    // On a field's row the address column holds its bit range, high bit first, instead of an
    // address.
    EXPECT_EQ(rowOf("RF_SETUP", "PWR").siblingAtColumn(RegisterModel::AddressColumn).data().toString(),
              QStringLiteral("5:2"));
    EXPECT_EQ(rowOf("RF_SETUP", "PWR").siblingAtColumn(RegisterModel::SourceColumn).data().toString(),
              QStringLiteral("TxPower"));
    EXPECT_TRUE(marked().empty()) << "the first values mark nothing";
    EXPECT_TRUE(tab->figures()->text().startsWith(QStringLiteral("空中时间: 一个数据包 346.0 µs")))
        << tab->figures()->text().toStdString();
}

TEST_F(RegistersTabTest, TheFiguresShowAnAcknowledgementInEnhanceModeOnly)
{
    page.model().formData().set(key::workMode, 0);
    QApplication::processEvents();
    const QString normal = tab->figures()->text();
    EXPECT_TRUE(normal.endsWith(QStringLiteral(" µs，没有应答。"))) << normal.toStdString();
    page.model().formData().set(key::workMode, 1);
    QApplication::processEvents();
    const QString enhance = tab->figures()->text();
    EXPECT_TRUE(enhance.contains(QStringLiteral("，一个应答 "))) << enhance.toStdString();
}

// What a firmware developer compares with the chip: values in hex as the registers are, the
// whole 40 bits of an address register, and what sets each field in the form's own words,
// in both languages.
TEST_F(RegistersTabTest, ValuesReadAsHexAndEachFieldNamesWhatSetsItInTheFormsWords)
{
    // BYTE0 is the top byte of the 40 bits, so AF leads the binary text as 1010 1111, followed by
    // four bytes of 0xCC as 1100 1100.
    page.model().formData().set(key::txAddr0, "AF");
    page.model().formData().set(key::enMultiPipe, 1);
    QApplication::processEvents();
    // BYTEn holds bits 39-8n down to 32-8n: BYTE0 is Addr[39:32] and BYTE4 is Addr[7:0]. The words
    // count from one, so BYTE2 reads as byte 3. Hex, binary and bit ranges stay the same in both
    // languages.
    const struct {
        std::string_view reg;
        std::string_view field;
        int column;
        QString chinese;
        QString english;
    } cases[] = {
        {"TX_ADDR", "BYTE0", RegisterModel::ValueColumn, QStringLiteral("0xAF"), QStringLiteral("0xAF")},
        {"RF_SETUP", "PWR", RegisterModel::ValueColumn, QStringLiteral("0x3"), QStringLiteral("0x3")},
        {"RF_CH", "", RegisterModel::AddressColumn, QStringLiteral("0x01"), QStringLiteral("0x01")},
        {"TX_ADDR", "", RegisterModel::BinaryColumn,
         QStringLiteral("1010 1111 1100 1100 1100 1100 1100 1100 1100 1100"),
         QStringLiteral("1010 1111 1100 1100 1100 1100 1100 1100 1100 1100")},
        {"TX_ADDR", "BYTE2", RegisterModel::SourceColumn, QStringLiteral("TX 地址第 3 字节"),
         QStringLiteral("TX address byte 3")},
        {"RX_ADDR_P0", "BYTE4", RegisterModel::SourceColumn, QStringLiteral("RX 地址第 5 字节"),
         QStringLiteral("RX address byte 5")},
        {"RX_ADDR_P3", "BYTE0", RegisterModel::SourceColumn, QStringLiteral("多通道地址 Addr[39:32]"),
         QStringLiteral("Multi-pipe address Addr[39:32]")},
        {"RX_ADDR_P3", "BYTE4", RegisterModel::SourceColumn, QStringLiteral("Pipe3_Addr[7:0]"),
         QStringLiteral("Pipe3_Addr[7:0]")},
        {"EN_RXADDR", "EN_P2", RegisterModel::SourceColumn, QStringLiteral("Pipe2 选中、EnMultiPipe"),
         QStringLiteral("Pipe2 selected, EnMultiPipe")},
        {"RF_SETUP", "CODING", RegisterModel::SourceColumn, QStringLiteral("预设: 编码方式"),
         QStringLiteral("preset: coding")},
        {"TRX_MODE", "RX_MODE", RegisterModel::SourceColumn, QStringLiteral("WorkMode 的规则"),
         QStringLiteral("the WorkMode rule")},
        {"ENH_CTRL", "EN_MANU_PID", RegisterModel::SourceColumn, QStringLiteral("手动PID"), QStringLiteral("Manual PID")},
    };
    // One model goes through both languages, with its values unchanged between them. Rows are
    // looked up again for each case, so no index is kept across a switch.
    for (const bool english : {false, true}) {
        test::TestWindow::switchTo(english ? InterfaceLanguage::English : InterfaceLanguage::Chinese);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.reg) + " " + std::string(c.field) + (english ? " in English" : " in Chinese"));
            EXPECT_EQ(rowOf(c.reg, c.field).siblingAtColumn(c.column).data().toString(), english ? c.english : c.chinese);
        }
        EXPECT_EQ(model().headerData(RegisterModel::SourceColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
                  english ? QStringLiteral("Set by") : QStringLiteral("设置来源"));
        // No field names what sets it by an internal key.
        for (int r = 0; r < model().rowCount(); ++r) {
            const QModelIndex reg = model().index(r, 0);
            for (int f = 0; f < model().rowCount(reg); ++f) {
                const QString setBy = model().index(f, RegisterModel::SourceColumn, reg).data().toString();
                // A key is allowed where the table's caption is the same word, because the user
                // then sees that word in the form. Other keys must not appear as whole words; `\b`
                // lets a key pass when it is merely part of a longer word.
                for (const config::FieldDescriptor& field : config::fieldTable()) {
                    const QString name = QString::fromUtf8(field.key.name().data(), qsizetype(field.key.name().size()));
                    if (QString::fromUtf8(field.caption.data(), qsizetype(field.caption.size())) != name)
                        EXPECT_FALSE(setBy.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
                            << setBy.toStdString() << " names " << name.toStdString();
                }
            }
        }
    }
    // Other tests here compare Chinese texts, so the language is put back. The checks above are
    // EXPECTs, which do not leave the test when they fail, so this line is still reached.
    test::TestWindow::switchTo(InterfaceLanguage::Chinese);
    // The 40 bits show whole: the column is wide enough for them.
    const QString bits = rowOf("TX_ADDR").siblingAtColumn(RegisterModel::BinaryColumn).data().toString();
    // Forty digits in groups of four make 49 characters with the nine spaces, measured in the
    // view's own font.
    EXPECT_GE(tab->view()->columnWidth(RegisterModel::BinaryColumn), tab->view()->fontMetrics().horizontalAdvance(bits));
}

TEST_F(RegistersTabTest, AnEditOfTheChannelMarksRfChAndItsFieldOnly)
{
    // RF_CH holds the distance from 2400: 2450 - 2400 = 50 = 0x32.
    page.model().formData().set(key::channel, 2450);
    QApplication::processEvents();
    EXPECT_EQ(marked(), (std::set<std::string> {"RF_CH", "RF_CH.CH"}));
    EXPECT_EQ(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data().toString(), QStringLiteral("0x32"));
    EXPECT_TRUE(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    // The view opens a marked register by itself, so the changed field is in sight without a
    // click.
    EXPECT_TRUE(tab->view()->isExpanded(rowOf("RF_CH")));

    // The next action that changes something takes the marks over.
    page.model().formData().set(key::txPower, 5);
    QApplication::processEvents();
    // Marks are replaced, not collected: RF_CH has left the set although its value still differs
    // from the first one.
    EXPECT_EQ(marked(), (std::set<std::string> {"RF_SETUP", "RF_SETUP.PWR"}));
    // The old marks' background fades out, and is gone soon after.
    EXPECT_TRUE(rowOf("RF_CH").data(Qt::BackgroundRole).isValid());
    // Bold ends at once with the new change; only the background lingers.
    EXPECT_FALSE(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(test::waitUntil([&] { return !rowOf("RF_CH").data(Qt::BackgroundRole).isValid(); }));
    // Checked after the old background has gone, which shows that the fade leaves the current
    // marks alone.
    EXPECT_TRUE(rowOf("RF_SETUP").data(Qt::BackgroundRole).isValid());
}

TEST_F(RegistersTabTest, APresetAfterAnotherMarksExactlyTheRegistersThatDiffer)
{
    clickRow(0);
    const auto before = computedNow();
    clickRow(3);
    const auto after = computedNow();
    // The loop pairs registers by position, so unequal lists must stop the test before `before[r]`
    // runs past its end.
    ASSERT_EQ(before.size(), after.size());
    std::set<std::string> differing;
    for (std::size_t r = 0; r < after.size(); ++r) {
        if (before[r].value != after[r].value)
            differing.insert(std::string(after[r].name));
        EXPECT_EQ(model().registers()[r].value, after[r].value) << after[r].name;
    }
    // Guards against an empty success: if both clicks gave the same values, two empty sets would
    // compare equal below.
    EXPECT_TRUE(differing.contains("CONFIG") && differing.contains("ENH_CTRL")) << "preset 4 is an enhance receiver";
    std::set<std::string> markedRegisters;
    // Names with a dot are fields. They are left out because `differing` was built from whole
    // register values.
    for (const std::string& name : marked()) {
        if (name.find('.') == std::string::npos)
            markedRegisters.insert(name);
    }
    EXPECT_EQ(markedRegisters, differing);
}

TEST_F(RegistersTabTest, ADoubleClickOnAFieldShowsAndFocusesItsControl)
{
    const struct {
        std::string_view reg;
        std::string_view field;
        int tab;
        QString control;
    } cases[] = {
        {"RF_CH", "CH", HomePage::kBasicSettingTabIndex, QStringLiteral("Channel")},
        {"ADDR_WIDTH", "TX_AW", HomePage::kAddressTabIndex, QStringLiteral("TxAddrWidth")},
        {"TX_ADDR", "BYTE1", HomePage::kAddressTabIndex, QStringLiteral("TxAddress Addr[31:24]")},
        {"RX_ADDR_P0", "BYTE4", HomePage::kAddressTabIndex, QStringLiteral("RxAddress Addr[7:0]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        // The previous case ended on another tab, so each one starts by coming back.
        page.tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
        const QModelIndex row = rowOf(c.reg, c.field);
        // A row under a collapsed parent has no rectangle to click, so the parent is opened before
        // scrolling and measuring.
        tab->view()->expand(row.parent());
        tab->view()->scrollTo(row);
        QApplication::processEvents();
        const QPoint at = tab->view()->visualRect(row).center();
        // A double click follows a first click, as from a real mouse; Qt's item views accept it
        // only on the index that was pressed before.
        QTest::mouseClick(tab->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tab->view()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(page.tabs()->currentIndex(), c.tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The focus may sit in an inner editor of a composite control, so the parent's name counts
        // as well.
        const bool isControl = focused->objectName() == c.control
            || (focused->parentWidget() && focused->parentWidget()->objectName() == c.control);
        EXPECT_TRUE(isControl) << focused->objectName().toStdString();
    }
}

TEST_F(RegistersTabTest, CtrlCCopiesTheSelectedRegistersOneALine)
{
    QItemSelectionModel* selection = tab->view()->selectionModel();
    // Selected out of order on purpose: the text lists RF_CH before RF_SETUP, as the model does,
    // and RF_SETUP gets one line although both it and its field PWR are selected.
    selection->select(rowOf("RF_SETUP", "PWR"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf("RF_CH"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf("RF_SETUP"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tab->view()->setFocus();
    QTest::keyClick(tab->view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("RF_CH[0x01] = 0x02  CH=0x02\n"
                                                                "RF_SETUP[0x02] = 0x0C  CODING=0x0 PWR=0x3 DR=0x0\n"));
    // An address register whole, its bytes as SPI moves them.
    selection->clearSelection();
    selection->select(rowOf("TX_ADDR"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(tab->view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("TX_ADDR[0x20] = 0xCCCCCCCCCC  BYTE0=0xCC BYTE1=0xCC BYTE2=0xCC BYTE3=0xCC BYTE4=0xCC\n"));
}

} // namespace
} // namespace zr::ui
