#pragma once
// The views' developer log: every line is a tag and a value.
#include <QLoggingCategory>

namespace zr::ui {

Q_DECLARE_LOGGING_CATEGORY(lcUi)

} // namespace zr::ui
