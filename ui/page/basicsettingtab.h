#pragma once
// The "BasicSetting" tab: the grid of chip parameters, the frame format diagram and the
// two export buttons.
#include <QWidget>

class QPushButton;

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class ExportButton;
class FieldRow;
class FrameDiagram;
class GroupBox;
class HelpIcon;

class BasicSettingTab final : public QWidget {
    Q_OBJECT
public:
    explicit BasicSettingTab(config::EditorModel& model, QWidget* parent = nullptr);

    FrameDiagram* frameDiagram() const { return m_frameDiagram; }

    // While busy, a button shows its busy indicator and ignores clicks.
    void setHeaderExportBusy(bool busy);
    void setProjectExportBusy(bool busy);

    // The grid's cells in order, the two never displayed ones last.
    const QList<FieldRow*>& cells() const { return m_cells; }
    ExportButton* headerExportButton() const { return m_headerButton; }
    ExportButton* projectExportButton() const { return m_projectButton; }
    HelpIcon* spiClkHelp() const { return m_spiClkHelp; }

signals:
    void headerExportRequested();
    void projectExportRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The texts of the tab that follow the interface language.
    void retranslate();
    QWidget* buildGrid(QWidget* parent);
    QWidget* buildFrameAndExports(QWidget* parent);

    config::EditorModel& m_model;
    FrameDiagram* m_frameDiagram = nullptr;
    QList<FieldRow*> m_cells;
    ExportButton* m_headerButton = nullptr;
    ExportButton* m_projectButton = nullptr;
    HelpIcon* m_spiClkHelp = nullptr;
};

} // namespace zr::ui
