#pragma once
// Short notices at the top centre of the window that vanish after 3 seconds each; notices
// shown together stack below each other and close up as they go.
#include "noticekind.h"

#include <QString>

class QWidget;

namespace zr::ui {

enum class MessageKind { Success, Error };

// Shows `text` over the window that holds `parent`.
void showMessage(QWidget* parent, MessageKind kind, const QString& text);

// The message for a notice that a service flow asks for.
void showMessage(QWidget* parent, service::NoticeKind kind, const QString& text);

// How long a notice stays, in milliseconds.
inline constexpr int kMessageDurationMs = 3000;

} // namespace zr::ui
