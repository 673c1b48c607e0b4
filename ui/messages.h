#pragma once
// Short notices at the top centre of the window that vanish after 3 seconds; a new one
// replaces the one shown.
#include <QString>

class QWidget;

namespace zr::ui {

enum class MessageKind { Success, Error };

void showMessage(QWidget* parent, MessageKind kind, const QString& text);

} // namespace zr::ui
