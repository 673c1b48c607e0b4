#pragma once
// The configuration list: one row per preset; a click selects and applies the row.
#include <QWidget>

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class ConfigListView final : public QWidget {
    Q_OBJECT
public:
    explicit ConfigListView(config::EditorModel& model, QWidget* parent = nullptr);

    // Shows the model's list and selected row anew.
    void refresh();

private:
    config::EditorModel& m_model;
};

} // namespace zr::ui
