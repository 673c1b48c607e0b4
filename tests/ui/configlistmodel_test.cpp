// The configuration list as a table: the six preset rows as shown, the columns, the row colours.
#include "ui/configlist/configlistmodel.h"
#include "config/editormodel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

// Exercises the list's table model through the roles a view asks for, over an editor model started
// afresh for every test. The fixture keeps a fatal model tester attached, so a change of hover or
// selection is also checked against Qt's model rules. Selection is changed on the editor model and
// then announced to the table, while the hovered row is set on the table itself. The helpers
// reduce a row to its texts or to one colour, so that the tests compare plain values.
QStringList rowTexts(const ConfigListModel& table, int row)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts << table.index(row, c).data().toString();
    return texts;
}

// Column 0 stands for the whole row. A cell without a brush would give the colour of a default
// QBrush, which is black, so it cannot pass for a white row.
QColor background(const ConfigListModel& table, int row)
{
    return table.index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
}

class ConfigListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is built before the model starts, so it has to be reloaded afterwards to show
        // the presets.
        model.start();
        table.reload();
    }

    // The order of these members matters: the table refers to the model and the tester to the
    // table, and they are destroyed in reverse.
    config::EditorModel model;
    ConfigListModel table {model};
    QAbstractItemModelTester tester {&table, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ConfigListModelTest, ShowsTheSixPresetsColumnByColumn)
{
    QStringList titles;
    int totalWidth = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        titles << table.headerData(c, Qt::Horizontal).toString();
        totalWidth += ConfigListModel::columnWidth(c);
        EXPECT_EQ(table.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    }
    EXPECT_EQ(titles, (QStringList {"index", "ChipMode", "TrxMode", "WorkMode", "DataRate", "Channel", "EnWhiten",
                                    "TxPower", "Crc", "ENDPL", "TxNoAck", "Endian", "SPI CLK", "TxLength",
                                    "RxLength", "ScrSkipAddr", "TxAddrWidth", "RxAddrWidth", "EnMultiPipe"}));
    EXPECT_EQ(totalWidth, 1450);

    const QStringList expected[] = {
        {"1", "K3M", "TX", "normal", "1M", "2402MHz", "enable", "3", "2bytes", "disable", "1", "1", "1", "32", "32", "0", "5", "5", "0"},
        {"2", "K3M", "RX", "normal", "1M", "2402MHz", "enable", "3", "2bytes", "disable", "1", "1", "1", "32", "32", "0", "5", "5", "0"},
        {"3", "K3M", "TX", "enhance", "1M", "2402MHz", "enable", "3", "2bytes", "enable", "0", "1", "1", "32", "32", "0", "5", "5", "0"},
        {"4", "K3M", "RX", "enhance", "1M", "2402MHz", "enable", "3", "2bytes", "enable", "0", "1", "1", "32", "32", "0", "5", "5", "0"},
        {"5", "VX1", "TX", "normal", "1M", "2410MHz", "enable", "3", "2bytes", "disable", "1", "1", "1", "32", "32", "0", "5", "5", "0"},
        {"6", "VX2", "TX", "normal", "1M", "2480MHz", "enable", "3", "2bytes", "disable", "1", "1", "1", "32", "32", "0", "5", "5", "0"},
    };
    ASSERT_EQ(table.rowCount(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(rowTexts(table, r), expected[r]) << "row " << r + 1;
}

TEST_F(ConfigListModelTest, RoleIsColouredAndBold)
{
    const int trxColumn = 2;
    for (const auto& [row, colour] : {std::pair {0, "#67C23A"}, std::pair {1, "#F56C6C"}}) {
        const QModelIndex cell = table.index(row, trxColumn);
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(QString::fromLatin1(colour)));
        EXPECT_TRUE(cell.data(Qt::FontRole).value<QFont>().bold());
    }
    // The neighbouring cell shows that the bold font belongs to the role column and not to the
    // row.
    EXPECT_FALSE(table.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(ConfigListModelTest, SelectedRowIsTealAndTheHoveredRowGreyEvenWhenSelected)
{
    const QColor white("#fff"), teal("#9bdbdd"), grey("#e3e3e3");
    EXPECT_EQ(background(table, 0), teal);
    EXPECT_EQ(background(table, 1), white);

    table.setHoveredRow(1);
    EXPECT_EQ(background(table, 1), grey);
    table.setHoveredRow(0);
    EXPECT_EQ(background(table, 0), grey);
    EXPECT_EQ(background(table, 1), white);

    model.selectRow(3);
    table.selectionChanged();
    // -1 ends the hover. Row 0 was still hovered and would otherwise be grey below, not white.
    table.setHoveredRow(-1);
    EXPECT_EQ(background(table, 3), teal);
    EXPECT_EQ(background(table, 0), white);
}

TEST_F(ConfigListModelTest, IndexOutsideTheTableGivesNothing)
{
    // Rows run from 0 to 5 and columns from 0 to 18, so 6 and 19 are the first values past the
    // end.
    EXPECT_FALSE(table.data(table.index(6, 0)).isValid());
    EXPECT_FALSE(table.data(QModelIndex()).isValid());
    EXPECT_FALSE(table.headerData(19, Qt::Horizontal).isValid());
}

} // namespace
} // namespace zr::ui
