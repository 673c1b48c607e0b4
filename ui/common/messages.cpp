#include "messages.h"

#include "messagenotice.h"

#include <QWidget>

namespace zr::ui {

void showMessage(QWidget* parent, MessageKind kind, const QString& text)
{
    if (!parent)
        return;
    // Over the window, below the notices still shown.
    auto* notice = new MessageNotice(kind, text, parent->window());
    notice->show();
}

void showMessage(QWidget* parent, service::NoticeKind kind, const QString& text)
{
    showMessage(parent, kind == service::NoticeKind::Success ? MessageKind::Success : MessageKind::Error, text);
}

} // namespace zr::ui
