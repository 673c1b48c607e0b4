#pragma once
// Every colour of the window, in one place. Style sheets take them through `arg`, painters
// through QColor(k...).

namespace zr::ui {

// The control kit's palette.
inline constexpr char kPrimaryColour[] = "#409eff"; // focus, active tab, checked tag, primary button
inline constexpr char kPrimaryHoverColour[] = "#79bbff";
inline constexpr char kPrimaryPressedColour[] = "#337ecc";
inline constexpr char kSuccessColour[] = "#67c23a"; // the header export; a transmitter in the list
inline constexpr char kDangerColour[] = "#f56c6c";  // the project export; a receiver in the list
inline constexpr char kSuccessNoticeColour[] = "#f0f9eb";
inline constexpr char kSuccessNoticeBorderColour[] = "#e1f3d8";
inline constexpr char kErrorNoticeColour[] = "#fef0f0";
inline constexpr char kErrorNoticeBorderColour[] = "#fde2e2";

// Text and icons.
inline constexpr char kTextColour[] = "#343434";
inline constexpr char kTitleTextColour[] = "#303133"; // tab captions, the preview's back arrow
inline constexpr char kIconColour[] = "#606266";
inline constexpr char kMutedColour[] = "#909399"; // the address editor's connector lines
inline constexpr char kByteCaptionColour[] = "#108ee9";

// Surfaces and lines.
inline constexpr char kWindowColour[] = "#f5f5f5"; // the window, inactive tabs, group titles
inline constexpr char kAlternateBaseColour[] = "#fafafa";
inline constexpr char kBorderColour[] = "#999"; // inputs, group frames, the address editor's box
inline constexpr char kLineColour[] = "#e4e7ed"; // under the tabs and the preview's header
inline constexpr char kTableLineColour[] = "#ebeef5";
inline constexpr char kTableHeaderColour[] = "#d3d3d3";
inline constexpr char kHoveredRowColour[] = "#e3e3e3"; // also the list title's border
inline constexpr char kSelectedRowColour[] = "#9bdbdd";
inline constexpr char kTooltipColour[] = "#13C2C2";
inline constexpr char kTooltipBorderColour[] = "#e9e9e9";
inline constexpr char kDisabledColour[] = "#f5f7fa";
inline constexpr char kDisabledTextColour[] = "#a8abb2";
inline constexpr char kDisabledBorderColour[] = "#c9cbd0";

// The code preview's dark block.
inline constexpr char kCodeBackgroundColour[] = "#22272e";
inline constexpr char kCodeTextColour[] = "#adbac7";
inline constexpr char kCodeSelectionColour[] = "#3c4654";
inline constexpr char kCodeButtonHoverColour[] = "#2d333b";
// The code preview's syntax colours.
inline constexpr char kCodeKeywordColour[] = "#f47067";
inline constexpr char kCodeTitleColour[] = "#dcbdfb";
inline constexpr char kCodeLiteralColour[] = "#6cb6ff";
inline constexpr char kCodeStringColour[] = "#96d0ff";
inline constexpr char kCodeBuiltInColour[] = "#f69d50";
inline constexpr char kCodeCommentColour[] = "#768390";

} // namespace zr::ui
