/*
 * Sets up the tab with the frame diagram in a vertical layout and keeps the model by reference, so
 * it must outlive the tab.
 */
#include "basicsettingtab.h"

#include "editormodel.h"
#include "framediagram.h"

#include <QVBoxLayout>

namespace zr::ui {

BasicSettingTab::BasicSettingTab(config::EditorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_frameDiagram(new FrameDiagram(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frameDiagram);
}

void BasicSettingTab::setHeaderExportBusy(bool) {}
void BasicSettingTab::setProjectExportBusy(bool) {}

} // namespace zr::ui
