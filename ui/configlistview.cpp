/*
 * Builds a bare widget named params_table that keeps a reference to the editor model.
 */
#include "configlistview.h"

#include "editormodel.h"

namespace zr::ui {

ConfigListView::ConfigListView(config::EditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("params_table"));
}

void ConfigListView::refresh() {}

} // namespace zr::ui
