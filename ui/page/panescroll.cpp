#include "ui/page/panescroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zr::ui {

QWidget* addScrolledContent(QWidget& pane, const QString& name)
{
    auto* content = new QWidget;
    auto* scroll = new QScrollArea(&pane);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of its own for Tab: the controls in it are, and it scrolls to the one focused.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(&pane);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

} // namespace zr::ui
