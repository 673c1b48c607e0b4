/*
 * Defines the export log category under the name that filter rules match.
 */
#include "exportlog.h"

namespace zr::service {

Q_LOGGING_CATEGORY(lcExport, "zr540.export")

} // namespace zr::service
