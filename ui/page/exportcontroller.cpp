#include "exportcontroller.h"

#include "basicsettingtab.h"
#include "codepreview.h"
#include "pageflows.h"
#include "homepage.h"
#include "noticewords.h"

namespace zr::ui {

ExportController::ExportController(service::PageFlows& flows, BasicSettingTab& buttons, HomePage& page)
    : QObject(&page), m_buttons(buttons), m_page(page), m_flows(flows)
{
    service::HeaderExport* header = &flows.headerExport;
    service::ProjectExport* project = &flows.projectExport;
    connect(header, &service::HeaderExport::busyChanged, this,
            [this](bool busy) { m_buttons.setHeaderExportBusy(busy); });
    connect(project, &service::ProjectExport::busyChanged, this,
            [this](bool busy) { m_buttons.setProjectExportBusy(busy); });
    connect(header, &service::HeaderExport::answered, this,
            [this](const QString& text) { m_page.preview()->prepare(text); });
    connect(header, &service::HeaderExport::previewRequested, this, &ExportController::showPreview);
    const auto tell = [this](const service::Notice& notice) { tellNotice(&m_page, notice); };
    connect(header, &service::HeaderExport::notice, this, tell);
    connect(project, &service::ProjectExport::notice, this, tell);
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
    if (!m_flows.projectExport.isBusy())
        m_flows.projectExport.start();
}

void ExportController::showPreview()
{
    // Showing the preview opens it, which reads the text just stored; one already in
    // view is opened again.
    const bool alreadyShown = m_page.isPreviewShown();
    m_page.showPreview();
    if (alreadyShown)
        m_page.preview()->open();
}

} // namespace zr::ui
