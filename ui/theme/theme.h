#pragma once
// The window's look: a light theme whatever the system's, the document font and the
// control kit's tokens.
#include "ui/theme/colours.h"
#include "ui/theme/metrics.h"

class QApplication;

namespace zr::ui {

void applyTheme(QApplication& app);

} // namespace zr::ui
