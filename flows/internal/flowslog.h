#pragma once
// The service layer's developer log: every line is a tag and a value.
#include <QLoggingCategory>

namespace zr::flows {

Q_DECLARE_LOGGING_CATEGORY(lcFlows)

} // namespace zr::flows
