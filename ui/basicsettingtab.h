#pragma once
// The "BasicSetting" tab: the grid of chip parameters, the frame format diagram and the
// two export buttons.
#include <QWidget>

class QPushButton;

namespace zr::config {
class EditorModel;
}

namespace zr::ui {

class FrameDiagram;

class BasicSettingTab final : public QWidget {
    Q_OBJECT
public:
    explicit BasicSettingTab(config::EditorModel& model, QWidget* parent = nullptr);

    FrameDiagram* frameDiagram() const { return m_frameDiagram; }

    // While busy, a button shows its busy indicator and ignores clicks.
    void setHeaderExportBusy(bool busy);
    void setProjectExportBusy(bool busy);

signals:
    void headerExportRequested();
    void projectExportRequested();

private:
    config::EditorModel& m_model;
    FrameDiagram* m_frameDiagram;
};

} // namespace zr::ui
