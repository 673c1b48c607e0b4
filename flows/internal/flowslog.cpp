/*
 * Defines the logging category that the flows write to.
 */
#include "flows/internal/flowslog.h"

namespace zr::flows {

Q_LOGGING_CATEGORY(lcFlows, "zr540.flows")

} // namespace zr::flows
