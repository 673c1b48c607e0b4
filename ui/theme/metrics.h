#pragma once
// The layout metrics the views share, in pixels, in one place. A size that belongs to one
// widget alone stays a named constant in that widget's file.

namespace zr::ui {

inline constexpr int kPageMarginX = 10;       // the page's content, left and right
inline constexpr int kPaneMarginX = 5;        // a tab pane's content, left and right
inline constexpr int kPaneMarginY = 10;       // and above and below
inline constexpr int kColumnGap = 12;         // between the form's columns
inline constexpr int kSectionGap = 10;        // between a pane's blocks
inline constexpr int kItemGap = 5;            // between bytes, below a form cell, before a unit
inline constexpr int kControlHeight = 30;     // inputs, selects and their labels
inline constexpr int kUnitHeight = 32;        // the unit beside a control
inline constexpr int kConfigListHeight = 150;
inline constexpr int kGroupPaddingX = 10;     // a group frame's content, left and right
inline constexpr int kSmallIconSize = 16;     // small icons on buttons

// The page's type scale, in pixels.
inline constexpr int kSmallTextSize = 11;     // the help icon's mark
inline constexpr int kCaptionTextSize = 12;   // captions, the list, the diagram's labels, tooltips
inline constexpr int kBodyTextSize = 14;      // tabs, units, byte inputs, buttons, notices

} // namespace zr::ui
