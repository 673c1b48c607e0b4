#pragma once
// Runs the two exports for the page: the header preview and the project archive. Both
// share one generation-service client; the flows' busy flags drive the buttons and their
// notices become the page's messages.
#include <QObject>
#include <QString>

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class CommandChannel;
}
namespace zr::service {
class GenerationClient;
class HeaderExport;
class ProjectExport;
}

namespace zr::ui {

class BasicSettingTab;
class HomePage;

class ExportController final : public QObject {
    Q_OBJECT
public:
    // An empty `serviceBaseUrl` is the generation service the program was built for.
    ExportController(host::CommandChannel& channel, config::EditorModel& model, BasicSettingTab& buttons,
                     HomePage& page, const QString& serviceBaseUrl = {});

    void exportHeader();
    void exportProject();
    // Readies the connection to the generation service for the first export.
    void connectAhead();

    service::HeaderExport& headerExport() const { return *m_header; }
    service::ProjectExport& projectExport() const { return *m_project; }

private:
    void showPreview();

    BasicSettingTab& m_buttons;
    HomePage& m_page;
    service::GenerationClient* m_client;
    service::HeaderExport* m_header;
    service::ProjectExport* m_project;
};

} // namespace zr::ui
