#pragma once
// Runs the two exports for the page: the header preview and the project archive.
#include <QObject>

class QWidget;

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class CommandChannel;
}

namespace zr::ui {

class BasicSettingTab;
class CodePreview;

class ExportController final : public QObject {
    Q_OBJECT
public:
    ExportController(host::CommandChannel& channel, config::EditorModel& model, BasicSettingTab& buttons,
                     CodePreview& preview, QWidget* page);

    void exportHeader();
    void exportProject();

private:
    host::CommandChannel& m_channel;
    config::EditorModel& m_model;
    BasicSettingTab& m_buttons;
    CodePreview& m_preview;
    QWidget* m_page;
};

} // namespace zr::ui
