#include "exportcontroller.h"

#include "basicsettingtab.h"
#include "codepreview.h"
#include "generationclient.h"
#include "headerexport.h"
#include "homepage.h"
#include "messages.h"
#include "projectexport.h"

namespace zr::ui {

ExportController::ExportController(host::CommandChannel& channel, config::EditorModel& model,
                                   BasicSettingTab& buttons, HomePage& page, const QString& serviceBaseUrl)
    : QObject(&page)
    , m_buttons(buttons)
    , m_page(page)
    , m_client(new service::GenerationClient(channel, serviceBaseUrl, this))
    , m_header(new service::HeaderExport(channel, model, *m_client, this))
    , m_project(new service::ProjectExport(channel, model, *m_client, this))
{
    connect(m_header, &service::HeaderExport::busyChanged, this,
            [this](bool busy) { m_buttons.setHeaderExportBusy(busy); });
    connect(m_project, &service::ProjectExport::busyChanged, this,
            [this](bool busy) { m_buttons.setProjectExportBusy(busy); });
    connect(m_header, &service::HeaderExport::answered, this,
            [this](const QString& header) { m_page.preview()->prepare(header); });
    connect(m_header, &service::HeaderExport::previewRequested, this, &ExportController::showPreview);
    const auto notify = [this](service::NoticeKind kind, const QString& text) {
        showMessage(&m_page, kind, text);
    };
    connect(m_header, &service::HeaderExport::message, this, notify);
    connect(m_project, &service::ProjectExport::message, this, notify);
}

void ExportController::exportHeader()
{
    // The button ignores clicks while its export runs.
    if (!m_header->isBusy())
        m_header->start();
}

void ExportController::connectAhead()
{
    m_client->connectAhead();
}

void ExportController::exportProject()
{
    if (!m_project->isBusy())
        m_project->start();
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
