#pragma once
// Runs the two exports for the page: the header preview and the project archive. The
// flows' busy flags drive the buttons and their notices become the page's messages.
#include <QObject>

namespace zr::flows {
struct PageFlows;
}

namespace zr::ui {

class BasicSettingTab;
class HomePage;

class ExportController final : public QObject {
    Q_OBJECT
public:
    ExportController(flows::PageFlows& flows, BasicSettingTab& buttons, HomePage& page);

    void exportHeader();
    void exportProject();
    // Readies the connection to the generation service for the first export.
    void connectAhead();

private:
    void showPreview();

    BasicSettingTab& m_buttons;
    HomePage& m_page;
    flows::PageFlows& m_flows;
};

} // namespace zr::ui
