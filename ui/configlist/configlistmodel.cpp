/*
 * Presents the editor model's preset list to a Qt table view. The column table fixes order and
 * widths, the field table supplies titles and the field to display, and data() reads each cell
 * from the editor model when the view asks. The row count is a cached number that changes only in
 * reload(), so reload() has to follow a change of the list. The hovered and keyboard rows are kept
 * here while the selected row is asked from the editor model; a change of one of them repaints
 * backgrounds alone.
 */
#include "ui/configlist/configlistmodel.h"
#include "ui/theme/theme.h"

#include "config/editormodel.h"
#include "config/fieldtable.h"
#include "config/fieldtext.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <array>
#include <optional>

namespace zr::ui {

namespace {

namespace key = config::key;

// The list's columns in order and their widths; titles and shown fields come from the field
// table. The first column counts the rows.
struct Column {
    // Empty for the counting column, which has no field behind it, so test it before
    // dereferencing.
    std::optional<config::FieldKey> field;
    int width;
};

// The position here is the section number the view uses. With fewer than 19 entries this would
// still compile and leave columns of width 0 that count rows.
constexpr std::array<Column, 19> kColumns = {{
    {std::nullopt, 40},
    {key::chipMode, 70},
    {key::trxMode, 70},
    {key::workMode, 80},
    {key::dataRate, 70},
    {key::channel, 90},
    {key::enWhite, 80},
    {key::txPower, 70},
    {key::crc, 70},
    {key::enDPL, 80},
    {key::enTxNoAck, 70},
    {key::endian, 70},
    {key::spiClk, 80},
    {key::txLen, 80},
    {key::rxLen, 80},
    {key::scrSkipAddr, 90},
    {key::txAddrWidth, 90},
    {key::rxAddrWidth, 90},
    {key::enMultiPipe, 80},
}};

// Found by field and not by position, so the columns can be reordered freely. An empty field
// compares unequal, which keeps the counting column out.
bool isTrxModeColumn(const Column& column)
{
    return column.field == key::trxMode;
}

QString titleOf(const Column& column)
{
    if (!column.field)
        return QStringLiteral("index");
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view title = config::descriptorOf(*column.field).listTitle;
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

// The field a column shows: its display text where it has one, otherwise the stored value.
config::FieldKey shownKeyOf(const Column& column)
{
    // Needs a column with a field; data() has already answered for the counting column when it
    // gets here.
    const config::FieldDescriptor& field = config::descriptorOf(*column.field);
    return field.displayKey.value_or(field.key);
}

QString shown(const config::FieldValue& value)
{
    return QString::fromStdString(config::plainTextOf(value));
}

} // namespace

// Only a reference is kept, so the editor model must outlive this one. The table stays empty until
// the first reload().
ConfigListModel::ConfigListModel(const config::EditorModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_model(model)
{
}

// A valid parent is a cell, and cells of a flat table have no children.
int ConfigListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ConfigListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kColumns.size());
}

int ConfigListModel::columnWidth(int column)
{
    return column >= 0 && column < int(kColumns.size()) ? kColumns[column].width : 0;
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& rows = m_model.configList();
    // The cached count can be older than the list: with 5 rows reported and 3 left, row 4 passes
    // checkIndex() but must not index the list.
    if (index.row() >= int(rows.size()))
        return {};
    const config::ChipConfig& row = rows[std::size_t(index.row())];
    const Column& column = kColumns[std::size_t(index.column())];
    const bool trxModeColumn = isTrxModeColumn(column);
    // Only 0 means receiving; the fallback of 1 makes a preset show as TX.
    const bool receiver = row.numberOr(key::trxMode, 1) == 0;

    switch (role) {
    case Qt::DisplayRole:
        if (!column.field)
            return QString::number(index.row() + 1);
        if (trxModeColumn)
            return receiver ? QStringLiteral("RX") : QStringLiteral("TX");
        return shown(row.value(shownKeyOf(column)));
    case Qt::AccessibleTextRole:
        // A screen reader speaks each cell with its column, and the first one as the row.
        if (!column.field)
            return tr("第 %1 行").arg(index.row() + 1);
        // Asks for the display text again so that the spoken and the visible value cannot differ.
        return titleOf(column) + QStringLiteral(": ") + data(index, Qt::DisplayRole).toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        if (trxModeColumn)
            return QBrush(QColor(receiver ? kDangerColour : kSuccessColour));
        return QBrush(QColor(kTextColour));
    case Qt::FontRole:
        if (trxModeColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        // The hovered row wins, also over the selected one.
        if (index.row() == m_hoveredRow)
            return QBrush(QColor(kHoveredRowColour));
        if (index.row() == m_model.selectedRow())
            return QBrush(QColor(kSelectedRowColour));
        if (index.row() == m_keyboardRow)
            return QBrush(QColor(kHoveredRowColour));
        return QBrush(Qt::white);
    default:
        return {};
    }
}

QVariant ConfigListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rows have no header; no column lies beyond the table's.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(kColumns.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return titleOf(kColumns[std::size_t(section)]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

void ConfigListModel::reload()
{
    beginResetModel();
    m_rows = int(m_model.configList().size());
    // A row that still exists keeps its mark: with 3 rows left, hovered row 2 stays and row 4
    // becomes -1.
    if (m_hoveredRow >= m_rows)
        m_hoveredRow = -1;
    if (m_keyboardRow >= m_rows)
        m_keyboardRow = -1;
    endResetModel();
}

// The editor model must already hold the new row, since data() reads it from there during the
// repaint.
void ConfigListModel::selectionChanged()
{
    repaintRows();
}

void ConfigListModel::setHoveredRow(int row)
{
    // Mouse moves within one row report the same number again and again; only a real change
    // repaints.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    repaintRows();
}

void ConfigListModel::setKeyboardRow(int row)
{
    if (row == m_keyboardRow)
        return;
    m_keyboardRow = row;
    repaintRows();
}

// Covers the whole table because the row that lost its colour is not remembered. An empty table
// has no valid corner indexes to send.
void ConfigListModel::repaintRows()
{
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::BackgroundRole});
}

} // namespace zr::ui
