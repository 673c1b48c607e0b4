/*
 * Ties the two export flows to the page. Requests go straight to a flow; everything that comes
 * back arrives by signal, with busy changes going to that export's button and notices to the page.
 * The header's text is handed to the preview on one signal, and the preview is opened on another.
 */
#include "ui/page/exportcontroller.h"

#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "flows/pageflows.h"
#include "ui/page/homepage.h"
#include "ui/common/noticewords.h"

namespace zr::ui {

ExportController::ExportController(flows::PageFlows& flows, BasicSettingTab& buttons, HomePage& page)
    : QObject(&page), m_buttons(buttons), m_page(page), m_flows(flows)
{
    flows::HeaderExport* header = &flows.headerExport;
    flows::ProjectExport* project = &flows.projectExport;
    connect(header, &flows::HeaderExport::busyChanged, this,
            [this](bool busy) { m_buttons.setHeaderExportBusy(busy); });
    connect(project, &flows::ProjectExport::busyChanged, this,
            [this](bool busy) { m_buttons.setProjectExportBusy(busy); });
    // preview() builds the preview if there is none yet, so an early answer still finds a place to
    // be stored.
    connect(header, &flows::HeaderExport::answered, this,
            [this](const QString& text) { m_page.preview()->prepare(text); });
    connect(header, &flows::HeaderExport::previewRequested, this, &ExportController::showPreview);
    const auto tell = [this](const flows::Notice& notice) { tellNotice(&m_page, notice); };
    connect(header, &flows::HeaderExport::notice, this, tell);
    connect(project, &flows::ProjectExport::notice, this, tell);
}

void ExportController::exportHeader()
{
    // The button ignores clicks while its export runs.
    if (!m_flows.headerExport.isBusy())
        m_flows.headerExport.start();
}

void ExportController::connectAhead()
{
    m_flows.client.connectAhead();
}

void ExportController::exportProject()
{
    // The flow itself is asked, not the button, so a second request during a run is dropped
    // whoever makes it.
    if (!m_flows.projectExport.isBusy())
        m_flows.projectExport.start();
}

void ExportController::showPreview()
{
    // Showing the preview opens it, which reads the text just stored; one already in
    // view is opened again.
    const bool alreadyShown = m_page.isPreviewShown();
    // The state is read before this call because afterwards both cases look alike.
    m_page.showPreview();
    if (alreadyShown)
        m_page.preview()->open();
}

} // namespace zr::ui
