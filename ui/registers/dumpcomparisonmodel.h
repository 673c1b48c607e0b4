#pragma once
// The Registers tab's comparison with a dump off the board: one top row per register (name,
// address, the configured value, the chip's value beside it, and whether they agree), the
// bit fields that differ under a differing register with their settings and what the chip's
// value means. Registers the chip changes at run time are shown, not compared; those the
// dump lacks are "not in the dump".
#include "generator/dumpcomparison.h"

#include <QAbstractItemModel>

namespace zr::ui {

class DumpComparisonModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn, AddressColumn, ConfiguredColumn, ChipColumn, MeaningColumn, ColumnCount };
    // The row's generator::DumpState, as an int, on both levels.
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit DumpComparisonModel(QObject* parent = nullptr);

    void setComparison(generator::DumpComparison comparison);
    void clear();
    const generator::DumpComparison& comparison() const { return m_comparison; }

    // The language changed: the views ask for the headers and the words again.
    void retranslate();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant registerData(const generator::DumpRegisterComparison& row, int column, int role) const;
    QVariant fieldData(const generator::DumpRegisterComparison& row, const generator::DumpFieldDifference& field,
                       int column, int role) const;

    generator::DumpComparison m_comparison;
};

} // namespace zr::ui
