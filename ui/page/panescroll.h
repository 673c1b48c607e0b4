#pragma once
// The scrolling of a tab pane: its content scrolls as a whole when the window is too low
// for it, and sideways only when the window is narrower than the content.
class QString;
class QWidget;

namespace zr::ui {

// Fills `pane` with a frameless scroll area (named `name`) and returns the empty content
// widget it scrolls. The pane builds into it in place: a subtree moved into a scroll area
// afterwards is styled over again.
QWidget* addScrolledContent(QWidget& pane, const QString& name);

} // namespace zr::ui
