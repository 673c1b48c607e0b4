// The "Registers" tab on the page: it follows every change, marks exactly what the last
// change altered, leads from a field to its control, and copies registers as text.
#include "host/commandchannel.h"
#include "ui/configlist/configlistview.h"
#include "config/generationrequest.h"
#include "ui/page/homepage.h"
#include "ui/registers/registermodel.h"
#include "ui/registers/registerstab.h"
#include "generator/requestparser.h"
#include "tests/flows/support/testhost.h"
#include "tests/ui/support/testpage.h"

#include <QApplication>
#include <QClipboard>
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

class RegistersTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tool.showAndStart());
        tab = page.registersTab();
        page.tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
        settle();
    }

    // The rules and the address editor's load 200 ms after a row is applied have run.
    void settle()
    {
        QTest::qWait(300);
        QApplication::processEvents();
    }

    void clickRow(int row)
    {
        QTableView* table = page.configList()->table();
        table->scrollTo(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 3)).center());
        settle();
    }

    RegisterModel& model() { return *tab->registers(); }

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
        const auto settings = generator::parseGenerationRequest(config::generationRequestOf(page.model().document()));
        EXPECT_TRUE(settings) << settings.error();
        return settings ? generator::registerValuesOf(*settings) : std::vector<generator::DecodedRegister> {};
    }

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
    EXPECT_EQ(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::ValueColumn).data().toString(), QStringLiteral("0x0C"));
    EXPECT_EQ(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::BinaryColumn).data().toString(),
              QStringLiteral("0000 1100"));
    EXPECT_EQ(rowOf("RF_SETUP", "PWR").siblingAtColumn(RegisterModel::AddressColumn).data().toString(),
              QStringLiteral("5:2"));
    EXPECT_EQ(rowOf("RF_SETUP", "PWR").siblingAtColumn(RegisterModel::SourceColumn).data().toString(),
              QStringLiteral("TxPower"));
    EXPECT_TRUE(marked().empty()) << "the first values mark nothing";
    EXPECT_TRUE(tab->figures()->text().startsWith(QStringLiteral("On air: one packet 346.0 µs")))
        << tab->figures()->text().toStdString();
}

TEST_F(RegistersTabTest, TheFiguresShowAnAcknowledgementInEnhanceModeOnly)
{
    page.model().formData().set(key::workMode, 0);
    QApplication::processEvents();
    const QString normal = tab->figures()->text();
    EXPECT_TRUE(normal.endsWith(QStringLiteral(" µs, no acknowledgement."))) << normal.toStdString();
    page.model().formData().set(key::workMode, 1);
    QApplication::processEvents();
    const QString enhance = tab->figures()->text();
    EXPECT_TRUE(enhance.contains(QStringLiteral(", an acknowledgement "))) << enhance.toStdString();
}

TEST_F(RegistersTabTest, AnEditOfTheChannelMarksRfChAndItsFieldOnly)
{
    page.model().formData().set(key::channel, 2450);
    QApplication::processEvents();
    EXPECT_EQ(marked(), (std::set<std::string> {"RF_CH", "RF_CH.CH"}));
    EXPECT_EQ(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data().toString(), QStringLiteral("0x32"));
    EXPECT_TRUE(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(rowOf("RF_SETUP").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(tab->view()->isExpanded(rowOf("RF_CH")));

    // The next action that changes something takes the marks over.
    page.model().formData().set(key::txPower, 5);
    QApplication::processEvents();
    EXPECT_EQ(marked(), (std::set<std::string> {"RF_SETUP", "RF_SETUP.PWR"}));
    // The old marks' background fades out, and is gone soon after.
    EXPECT_TRUE(rowOf("RF_CH").data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(rowOf("RF_CH").siblingAtColumn(RegisterModel::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(test::waitUntil([&] { return !rowOf("RF_CH").data(Qt::BackgroundRole).isValid(); }));
    EXPECT_TRUE(rowOf("RF_SETUP").data(Qt::BackgroundRole).isValid());
}

TEST_F(RegistersTabTest, APresetAfterAnotherMarksExactlyTheRegistersThatDiffer)
{
    clickRow(0);
    const auto before = computedNow();
    clickRow(3);
    const auto after = computedNow();
    ASSERT_EQ(before.size(), after.size());
    std::set<std::string> differing;
    for (std::size_t r = 0; r < after.size(); ++r) {
        if (before[r].value != after[r].value)
            differing.insert(std::string(after[r].name));
        EXPECT_EQ(model().registers()[r].value, after[r].value) << after[r].name;
    }
    EXPECT_TRUE(differing.contains("CONFIG") && differing.contains("ENH_CTRL")) << "preset 4 is an enhance receiver";
    std::set<std::string> markedRegisters;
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
        page.tabs()->setCurrentIndex(HomePage::kRegistersTabIndex);
        const QModelIndex row = rowOf(c.reg, c.field);
        tab->view()->expand(row.parent());
        tab->view()->scrollTo(row);
        QApplication::processEvents();
        const QPoint at = tab->view()->visualRect(row).center();
        QTest::mouseClick(tab->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tab->view()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(page.tabs()->currentIndex(), c.tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const bool isControl = focused->objectName() == c.control
            || (focused->parentWidget() && focused->parentWidget()->objectName() == c.control);
        EXPECT_TRUE(isControl) << focused->objectName().toStdString();
    }
}

TEST_F(RegistersTabTest, CtrlCCopiesTheSelectedRegistersOneALine)
{
    QItemSelectionModel* selection = tab->view()->selectionModel();
    selection->select(rowOf("RF_SETUP", "PWR"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf("RF_CH"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf("RF_SETUP"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tab->view()->setFocus();
    QTest::keyClick(tab->view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("RF_CH 0x02  CH=2\n"
                                                                "RF_SETUP 0x0C  CODING=0 PWR=3 DR=0\n"));
}

} // namespace
} // namespace zr::ui
