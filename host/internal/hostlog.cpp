/*
 * Defines the logging category that the header only declares.
 */
#include "host/internal/hostlog.h"

namespace zr::host {

// Qt's filter rules match this string, not the C++ name.
Q_LOGGING_CATEGORY(lcHost, "zr540.host")

} // namespace zr::host
