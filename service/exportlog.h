#pragma once
// The developer log of the exports: every line is a tag and a value.
#include <QLoggingCategory>

namespace zr::service {

Q_DECLARE_LOGGING_CATEGORY(lcExport)

} // namespace zr::service
