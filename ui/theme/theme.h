#pragma once
// The window's look: a light theme whatever the system's, the document font and the
// control kit's tokens.
class QApplication;

namespace zr::ui {

// The control kit's colours, in one place: style sheets take them through `arg`.
inline constexpr char kPrimaryColour[] = "#409eff";      // focus, active tab, checked tag, primary button
inline constexpr char kPrimaryHoverColour[] = "#79bbff";

void applyTheme(QApplication& app);

} // namespace zr::ui
