/*
 * Answers the service address that the build supplies as a macro.
 */
#include "endpoints.h"

namespace zr::service {

QString serviceBaseUrl()
{
    return QStringLiteral(ZR_SERVICE_BASE_URL);
}

} // namespace zr::service
