/*
 * Holds references to the channel, model, buttons and preview, which must outlive it, while the
 * page, as QObject parent, deletes it.
 */
#include "exportcontroller.h"

namespace zr::ui {

ExportController::ExportController(host::CommandChannel& channel, config::EditorModel& model,
                                   BasicSettingTab& buttons, CodePreview& preview, QWidget* page)
    : QObject(page), m_channel(channel), m_model(model), m_buttons(buttons), m_preview(preview), m_page(page)
{
}

void ExportController::exportHeader() {}
void ExportController::exportProject() {}

} // namespace zr::ui
