#pragma once
// The register view's model: one top row per configured register (name, address, value in
// hex and in binary) with its bit fields under it (bits, name, value in hex, and what sets it
// in the form's own words: a caption, "TX address byte 3", a pipe of the multi-pipe editor). It keeps the previous values, so that what the last
// change altered can be marked.
#include "generator/registervalues.h"

#include <QAbstractItemModel>
#include <QModelIndexList>
#include <set>
#include <utility>
#include <vector>

namespace zr::ui {

class RegisterModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn, AddressColumn, ValueColumn, BinaryColumn, SourceColumn, ColumnCount };
    // True for a register or field whose value the last change altered.
    static constexpr int ChangedRole = Qt::UserRole + 1;

    explicit RegisterModel(QObject* parent = nullptr);

    // How new values mark what differs: in place of the old marks, or beside them for a
    // late part of the same change.
    enum class Marks { Replace, Add };
    // The values after a change. The first values mark nothing; later ones mark the registers
    // and fields whose value differs from before. Values equal to the shown ones keep the
    // marks: the last change that did something stays marked.
    // Answers whether old marks were replaced and now fade.
    bool setRegisters(std::vector<generator::DecodedRegister> registers, Marks marks = Marks::Replace);
    const std::vector<generator::DecodedRegister>& registers() const { return m_registers; }

    // The marks the last replacement took away fade out: their background is drawn at this
    // strength, from 1 down to 0, and no longer at 0.
    void setFading(qreal strength);
    qreal fading() const { return m_fading; }
    bool isFading(int reg, int field) const
    {
        return m_fading > 0 && (field < 0 ? m_fadingRegisters.contains(reg) : m_fadingFields.contains({reg, field}));
    }

    // The language changed: the views ask for the headers and the captions again.
    void retranslate();

    bool isChanged(int reg) const { return m_changedRegisters.contains(reg); }
    bool isChanged(int reg, int field) const { return m_changedFields.contains({reg, field}); }
    // The register of a row (either level), and the field of a field row (-1 for a register row).
    static int registerOf(const QModelIndex& index);
    static int fieldOf(const QModelIndex& index);
    // The configuration field a field row comes from; nullptr for a register row, a constant
    // or a reserved field.
    const config::FieldKey* sourceOf(const QModelIndex& index) const;

    // "NAME[0xAA] = 0xVV  FIELD=0xV ..." for each register of the rows, once, by address, a
    // line each; the reserved fields are left out. Plain ASCII without "*/", so that it
    // pastes into a C comment, and a line a script splits at its spaces.
    QString copyText(const QModelIndexList& rows) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<generator::DecodedRegister> m_registers;
    std::set<int> m_changedRegisters;
    std::set<std::pair<int, int>> m_changedFields;
    std::set<int> m_fadingRegisters;
    std::set<std::pair<int, int>> m_fadingFields;
    qreal m_fading = 0;

    void emitAllChanged();
};

} // namespace zr::ui
