/*
 * Joins the compiled-in base URL and an endpoint name, inserting no slash between them.
 */
#include "endpoints.h"

namespace zr::service {

QString serviceBaseUrl()
{
    return QStringLiteral(ZR_SERVICE_BASE_URL);
}

QString endpointUrl(const char* endpoint)
{
    return serviceBaseUrl() + QString::fromLatin1(endpoint);
}

} // namespace zr::service
