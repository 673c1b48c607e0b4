/*
 * Defines the service log category under the name that filter rules match.
 */
#include "servicelog.h"

namespace zr::service {

Q_LOGGING_CATEGORY(lcService, "zr540.service")

} // namespace zr::service
