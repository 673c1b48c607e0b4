#pragma once
// The configuration list: one row per preset; a click selects and applies the row.
#include <QWidget>

class QTableView;

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class ConfigListModel;

class ConfigListView final : public QWidget {
    Q_OBJECT
public:
    explicit ConfigListView(config::EditorModel& model, QWidget* parent = nullptr);

    // Shows the model's list and selected row anew.
    void refresh();

    QTableView* table() const { return m_table; }
    ConfigListModel* tableModel() const { return m_tableModel; }

    // The table is laid out at least this wide and scrolls sideways inside the area.
    static constexpr int kMinTableWidth = 1300;
    // The body scrolls up and down once it is taller than this, unless the page has room to spare.
    static constexpr int kMaxBodyHeight = 120;

    // The height the page has beyond its start size: the list takes as much of it as its
    // hidden rows need, so a maximised window shows every row instead of empty space. At the
    // start size and below, the list is as it always was.
    void setSpareHeight(int spare);

signals:
    // A row was clicked and applied.
    void rowApplied(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onClicked(const QModelIndex& index);
    void applyHeight();
    // Columns as wide as the table's own when it is narrower than the area; wider in
    // proportion when the area has room, so no empty band is left at the right.
    void fitColumns();

    int m_spareHeight = 0;

    config::EditorModel& m_model;
    ConfigListModel* m_tableModel;
    QTableView* m_table;
};

} // namespace zr::ui
