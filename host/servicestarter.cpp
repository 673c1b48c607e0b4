#include "host/servicestarter.h"

#include <QHostAddress>

namespace zr::host {

bool isLoopbackUrl(const QUrl& url)
{
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

} // namespace zr::host
