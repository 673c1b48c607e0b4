#include "panescroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zr::ui {

QWidget* addScrolledContent(QWidget& pane, const QString& name)
{
    auto* content = new QWidget;
    auto* scroll = new QScrollArea(&pane);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(&pane);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

} // namespace zr::ui
