#include "messages.h"

#include "messagenotice.h"

#include <QWidget>

namespace zr::ui {

void showMessage(QWidget* parent, MessageKind kind, const QString& text)
{
    if (!parent)
        return;
    QWidget* window = parent->window();
    // One notice at a time: the new one replaces whatever is still shown.
    for (auto* previous : window->findChildren<MessageNotice*>(Qt::FindDirectChildrenOnly))
        delete previous;
    auto* notice = new MessageNotice(kind, text, window);
    notice->show();
}

} // namespace zr::ui
