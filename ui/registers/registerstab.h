#pragma once
// The "Registers" tab: every configured register's value with its bit fields, computed in
// this process by the generator from the page's configuration at every change, the fields
// the last change altered marked, and what the settings mean on air below. A double click
// on a field asks for its control; Ctrl+C copies the selected registers as text.
#include "config/fieldkey.h"
#include "config/subscription.h"

#include "ui/registers/registermodel.h"

#include <QWidget>

class QLabel;
class QTreeView;
class QVariantAnimation;

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class RegistersTab final : public QWidget {
    Q_OBJECT
public:
    explicit RegistersTab(config::EditorModel& model, QWidget* parent = nullptr);
    ~RegistersTab() override;

    QTreeView* view() const { return m_view; }
    RegisterModel* registers() const { return m_registers; }
    QLabel* figures() const { return m_figures; }

    // Computes the registers again after the current action: of the record or of the
    // multi-pipe editor's state, which the tab observes both.
    void scheduleUpdate();
    // Copies the selected rows' registers to the clipboard.
    void copySelection();

signals:
    // A field row was double-clicked: the control of this configuration field is wanted.
    void controlRequested(config::FieldKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void update(RegisterModel::Marks marks);
    // The tab's own texts that follow the interface language.
    void retranslate();

    config::EditorModel& m_model;
    RegisterModel* m_registers;
    QTreeView* m_view;
    QLabel* m_figures;
    config::Subscription m_changes;
    config::Subscription m_editorChanges;
    bool m_updateScheduled = false;
    // Fades the marks a change took away.
    QVariantAnimation* m_fade;
};

} // namespace zr::ui
