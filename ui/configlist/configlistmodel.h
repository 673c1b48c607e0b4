#pragma once
// The rows of the configuration list as a table: one row per preset, the columns of the
// list in order, each centred. Backgrounds carry the selected and the hovered row.
#include <QAbstractTableModel>

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class ConfigListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ConfigListModel(const config::EditorModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The width of a column in px.
    static int columnWidth(int column);

    // Takes the editor model's list and selection anew.
    void reload();
    // Repaints the row backgrounds after the selection moved.
    void selectionChanged();
    int hoveredRow() const { return m_hoveredRow; }
    void setHoveredRow(int row);
    // The row the keyboard is on while the list holds the focus (-1: none). It shows grey as
    // a hovered row does, except on the selected row, whose colour says more.
    int keyboardRow() const { return m_keyboardRow; }
    void setKeyboardRow(int row);

private:
    void repaintRows();

    const config::EditorModel& m_model;
    int m_rows = 0;
    int m_hoveredRow = -1;
    int m_keyboardRow = -1;
};

} // namespace zr::ui
