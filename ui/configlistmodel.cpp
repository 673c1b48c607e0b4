/*
 * Turns the editor model's presets into a table of text, colours and fonts for a Qt view. Each
 * column names its title and the key to look up, and data() fetches the value from the preset when
 * the view asks for it. The number of rows is copied in reload() only, between the two reset
 * calls, so the view learns of a changed list there. Hover is stored here and selection in the
 * editor model; both show through the background role.
 */
#include "configlistmodel.h"

#include "editormodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <array>

namespace zr::ui {

namespace {

struct Column {
    const char* title;
    const char* key; // the shown field: a display text, or a number shown as stored
    int width;
};

// A null key marks the column that counts rows from 1. The index of an entry is its section number
// in the view.
constexpr std::array<Column, 19> kColumns = {{
    {"index", nullptr, 40},
    {"ChipMode", "chipMode_name", 70},
    {"TrxMode", "trxMode", 70},
    {"WorkMode", "workMode_name", 80},
    {"DataRate", "dataRate_name", 70},
    {"Channel", "channel_name", 90},
    {"EnWhiten", "enWhite_name", 80},
    {"TxPower", "txPower", 70},
    {"Crc", "crc_name", 70},
    {"ENDPL", "enDPL_name", 80},
    {"TxNoAck", "enTxNoAck", 70},
    {"Endian", "endian", 70},
    {"SPI CLK", "spiClk", 80},
    {"TxLength", "txLen", 80},
    {"RxLength", "rxLen", 80},
    {"ScrSkipAddr", "scrSkipAddr", 90},
    {"TxAddrWidth", "txAddrWidth", 90},
    {"RxAddrWidth", "rxAddrWidth", 90},
    {"EnMultiPipe", "enMultiPipe", 80},
}};

// Index into kColumns, so it must move with its entry: a column inserted before TrxMode makes it
// 3.
constexpr int kTrxModeColumn = 2;

QString shown(const config::FieldValue& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Integers are tested before numbers in general, so they do not pass through double, whose
    // default format keeps six significant digits: 1234567.0 would print as 1.23457e+06.
    if (value.is_number_integer())
        return QString::number(value.get<long long>());
    if (value.is_number())
        return QString::number(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // A value of no kind above, such as null, leaves the cell empty.
    return {};
}

} // namespace

// The editor model is held by reference and must live longer than this object. No rows are
// reported before reload() has run.
ConfigListModel::ConfigListModel(const config::EditorModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_model(model)
{
}

int ConfigListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ConfigListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kColumns.size());
}

// An unknown column is 0 px wide: column 1 gives 70, column 19 gives 0.
int ConfigListModel::columnWidth(int column)
{
    return column >= 0 && column < int(kColumns.size()) ? kColumns[column].width : 0;
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& rows = m_model.configList();
    // Guards the time between a shrinking list and the next reload(), when the view may still ask
    // for rows that are gone.
    if (index.row() >= int(rows.size()))
        return {};
    const config::ChipConfig& row = rows[std::size_t(index.row())];
    const Column& column = kColumns[std::size_t(index.column())];
    // With the fallback of 1, only a mode of exactly 0 reads as receiving.
    const bool receiver = row.numberOr("trxMode", 1) == 0;

    switch (role) {
    case Qt::DisplayRole:
        if (!column.key)
            return QString::number(index.row() + 1);
        // The stored number is replaced by a word here, before the general lookup would print it.
        if (index.column() == kTrxModeColumn)
            return receiver ? QStringLiteral("RX") : QStringLiteral("TX");
        return shown(row.value(column.key));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        if (index.column() == kTrxModeColumn)
            return QBrush(QColor(receiver ? QStringLiteral("#F56C6C") : QStringLiteral("#67C23A")));
        return QBrush(QColor(QStringLiteral("#343434")));
    case Qt::FontRole:
        if (index.column() == kTrxModeColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        // An invalid variant leaves the view's own font in place.
        return {};
    case Qt::BackgroundRole:
        // The hovered row wins, also over the selected one.
        if (index.row() == m_hoveredRow)
            return QBrush(QColor(QStringLiteral("#e3e3e3")));
        if (index.row() == m_model.selectedRow())
            return QBrush(QColor(QStringLiteral("#9bdbdd")));
        return QBrush(QColor(QStringLiteral("#fff")));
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
        return QString::fromLatin1(kColumns[std::size_t(section)].title);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

void ConfigListModel::reload()
{
    // The count may change only inside the reset, which also makes the view drop its old indexes.
    beginResetModel();
    m_rows = int(m_model.configList().size());
    if (m_hoveredRow >= m_rows)
        m_hoveredRow = -1;
    endResetModel();
}

// To be called once the editor model has the new row; nothing about the selection is stored here.
void ConfigListModel::selectionChanged()
{
    repaintRows();
}

void ConfigListModel::setHoveredRow(int row)
{
    // Skips the repaint when the pointer is still on the same row.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    repaintRows();
}

void ConfigListModel::repaintRows()
{
    // With no rows, index(-1, ...) would be invalid. Otherwise all rows are announced, which
    // covers both the old and the new coloured row.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::BackgroundRole});
}

} // namespace zr::ui
