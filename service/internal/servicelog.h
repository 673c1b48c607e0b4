#pragma once
// The service layer's developer log: every line is a tag and a value.
#include <QLoggingCategory>

namespace zr::service {

Q_DECLARE_LOGGING_CATEGORY(lcService)

} // namespace zr::service
