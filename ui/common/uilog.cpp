#include "ui/common/uilog.h"

namespace zr::ui {

Q_LOGGING_CATEGORY(lcUi, "zr540.ui")

} // namespace zr::ui
