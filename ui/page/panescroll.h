#pragma once
// The scrolling of a tab pane: its content scrolls as a whole when the window is too low
// for it, and sideways only when the window is narrower than the content.
class QString;
class QWidget;

namespace zr::ui {

// Fills `pane` with a frameless scroll area (named `name`) that holds `content`.
void fillWithScrolledContent(QWidget& pane, QWidget* content, const QString& name);

} // namespace zr::ui
