/*
 * Returns the service's base URL, fixed by a build-time macro.
 */
#include "flows/internal/endpoints.h"

namespace zr::flows {

QString serviceBaseUrl()
{
    return QStringLiteral(ZR_SERVICE_BASE_URL);
}

} // namespace zr::flows
