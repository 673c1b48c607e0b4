/*
 * Presents a dump comparison as a two-level tree: registers at the top, and under each the fields
 * that differ. The model owns the comparison and replaces it whole; indexes carry row numbers
 * instead of pointers into it. data() finds the register behind an index, answers the roles common
 * to both levels, and hands the rest to registerData() or fieldData(). Texts are made on request,
 * so a language change needs only signals.
 */
#include "ui/registers/dumpcomparisonmodel.h"

#include "ui/common/problemwords.h"
#include "ui/theme/colours.h"

#include <QColor>
#include <QFont>

namespace zr::ui {

namespace {

using generator::DumpState;

// A field row's internal id is its register's row + 1; a register row's is 0.
constexpr quintptr kRegisterRow = 0;

// The length is passed along because a string_view need not end in a null character.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Rounds the width up to whole hex digits: 5 bits give (5 + 3) / 4 = 2 digits, so the value 2
// reads "0x02". A value that needs more digits is shown in full, not cut. Only the digits are
// upper-cased, which keeps the "x" small.
QString hexValue(std::uint64_t value, int bits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified((bits + 3) / 4, QLatin1Char('0'));
}

} // namespace

DumpComparisonModel::DumpComparisonModel(QObject* parent) : QAbstractItemModel(parent) {}

// The swap must stay between the begin and end calls: internal ids are row numbers, so an index
// kept from the old comparison could name a different register in the new one. The reset makes
// views drop theirs.
void DumpComparisonModel::setComparison(generator::DumpComparison comparison)
{
    beginResetModel();
    m_comparison = std::move(comparison);
    endResetModel();
}

void DumpComparisonModel::clear()
{
    setComparison({});
}

// With no registers there is no valid first or last index to announce, so only the headers are
// signalled.
void DumpComparisonModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_comparison.registers.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QModelIndex DumpComparisonModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= rowCount(parent))
        return {};
    // The second field under register row 3 gets row 1 and id 4; parent() takes the 1 off again
    // and comes back to row 3. The offset keeps fields of register row 0 apart from register rows,
    // whose id is 0.
    return parent.isValid() ? createIndex(row, column, quintptr(parent.row() + 1)) : createIndex(row, column, kRegisterRow);
}

QModelIndex DumpComparisonModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kRegisterRow)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kRegisterRow);
}

int DumpComparisonModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_comparison.registers.size());
    // Only column 0 of a register row has children; fields are leaves. index() relies on this
    // count to refuse deeper or sideways parents.
    if (parent.internalId() != kRegisterRow || parent.column() != 0)
        return 0;
    return int(m_comparison.registers[std::size_t(parent.row())].fields.size());
}

int DumpComparisonModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DumpComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return tr("寄存器");
    case AddressColumn: return tr("地址");
    case ConfiguredColumn: return tr("配置值");
    case ChipColumn: return tr("芯片值");
    case MeaningColumn: return tr("比较");
    default: return {};
    }
}

QVariant DumpComparisonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= ColumnCount)
        return {};
    const bool isField = index.internalId() != kRegisterRow;
    const std::size_t r = isField ? std::size_t(index.internalId() - 1) : std::size_t(index.row());
    if (r >= m_comparison.registers.size())
        return {};
    const generator::DumpRegisterComparison& row = m_comparison.registers[r];
    // A field row answers with the state of its register, since the state is kept per register.
    if (role == StateRole)
        return int(row.state);
    // Puts the column's heading before the shown text, so that a cell read alone still says what
    // it is. It asks data() again for the display text, and an empty cell gets a word for "none".
    if (role == Qt::AccessibleTextRole) {
        const QString column = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? tr("%1: 无").arg(column) : tr("%1: %2").arg(column, shown);
    }
    if (!isField)
        return registerData(row, index.column(), role);
    if (index.row() >= int(row.fields.size()))
        return {};
    return fieldData(row, row.fields[std::size_t(index.row())], index.column(), role);
}

// A differing register has its whole row tinted, with only the chip value bold and in the danger
// colour. Registers that are absent from the dump or not compared are muted in every column. The
// display role goes on to the texts below, which need row.info to be set.
QVariant DumpComparisonModel::registerData(const generator::DumpRegisterComparison& row, int column, int role) const
{
    switch (role) {
    case Qt::BackgroundRole:
        return row.state == DumpState::Differs ? QVariant(QColor(kErrorNoticeColour)) : QVariant();
    case Qt::ForegroundRole:
        if (row.state == DumpState::Differs && column == ChipColumn)
            return QColor(kDangerColour);
        return row.state == DumpState::NotInDump || row.state == DumpState::NotCompared ? QVariant(QColor(kMutedColour))
                                                                                        : QVariant();
    case Qt::FontRole: {
        if (row.state != DumpState::Differs || column != ChipColumn)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::DisplayRole: break;
    default: return {};
    }
    const int bits = row.info->bitCount();
    switch (column) {
    case NameColumn: return qText(row.info->name);
    case AddressColumn: return hexValue(std::uint64_t(row.info->address), 8);
    // Either value can be missing: without a configured value the cell stays empty, while a
    // missing chip value is put into words.
    case ConfiguredColumn: return row.configured ? hexValue(*row.configured, bits) : QString();
    case ChipColumn: return row.chip ? hexValue(*row.chip, bits) : tr("不在转储中");
    case MeaningColumn:
        switch (row.state) {
        case DumpState::Agrees: return tr("一致");
        // Counts the child rows, so the number agrees with what unfolding the register shows.
        case DumpState::Differs: return tr("不同的位域：%1").arg(row.fields.size());
        case DumpState::NotInDump: return tr("未比较：转储中没有这个寄存器");
        case DumpState::NotCompared: return tr("只显示：芯片在运行时改变它");
        }
        return {};
    default: return {};
    }
}

// The chip value is coloured without a check, as each field listed here is a difference. The
// tooltip holds the reading alone, while the cell also names the source when there is one. Values
// are padded to the field's own width, not the register's: a 3-bit field shows one digit.
QVariant DumpComparisonModel::fieldData(const generator::DumpRegisterComparison&,
                                        const generator::DumpFieldDifference& field, int column, int role) const
{
    switch (role) {
    case Qt::ForegroundRole: return column == ChipColumn ? QVariant(QColor(kDangerColour)) : QVariant();
    case Qt::ToolTipRole: return column == MeaningColumn ? ProblemWords::of(field.reading) : QVariant();
    case Qt::DisplayRole: break;
    default: return {};
    }
    const int bits = field.field->width();
    switch (column) {
    case NameColumn: return qText(field.field->name);
    case AddressColumn: return QString::fromStdString(field.field->bitsText());
    case ConfiguredColumn: return hexValue(field.configured, bits);
    case ChipColumn: return hexValue(field.chip, bits);
    case MeaningColumn:
        // The numbers, units and option labels in it are the field table's.
        if (field.source.empty())
            return ProblemWords::of(field.reading);
        return tr("%1（来自 %2）").arg(ProblemWords::of(field.reading), QString::fromStdString(field.source));
    default: return {};
    }
}

} // namespace zr::ui
