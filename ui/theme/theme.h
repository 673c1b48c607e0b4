#pragma once
// The window's look: a light theme whatever the system's, the document font and the
// control kit's tokens.
#include "colours.h"
#include "metrics.h"

class QApplication;

namespace zr::ui {

void applyTheme(QApplication& app);

} // namespace zr::ui
