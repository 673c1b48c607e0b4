#pragma once
// Short notices at the top centre of the window that vanish after 3 seconds; a new one
// replaces the one shown.
#include <QString>

class QWidget;

namespace zr::ui {

enum class MessageKind { Success, Error };

// Shows `text` over the window that holds `parent`.
void showMessage(QWidget* parent, MessageKind kind, const QString& text);

// How long a notice stays, in milliseconds.
inline constexpr int kMessageDurationMs = 3000;

} // namespace zr::ui
