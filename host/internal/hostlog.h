#pragma once
// The host layer's developer log: every line is a tag and a value.
#include <QLoggingCategory>

namespace zr::host {

Q_DECLARE_LOGGING_CATEGORY(lcHost)

} // namespace zr::host
