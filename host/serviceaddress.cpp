#include "host/serviceaddress.h"

namespace zr::host {

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

std::expected<QString, ServiceAddressProblem> serviceAddressOf(const QString& text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::unexpected(ServiceAddressProblem::NotHttp);
    if (url.host().isEmpty())
        return std::unexpected(ServiceAddressProblem::NoHost);
    if (!url.userInfo().isEmpty())
        return std::unexpected(ServiceAddressProblem::HasLogin);
    if (url.hasQuery() || url.hasFragment())
        return std::unexpected(ServiceAddressProblem::HasQuery);
    url.setScheme(scheme);
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url.toString(QUrl::FullyEncoded);
}

std::string describe(ServiceAddressProblem problem)
{
    switch (problem) {
    case ServiceAddressProblem::NotHttp: return "not an http or https address";
    case ServiceAddressProblem::NoHost: return "the address names no host";
    case ServiceAddressProblem::HasLogin: return "the address holds a user name or password; use a token file instead";
    case ServiceAddressProblem::HasQuery: return "the address holds a query or fragment";
    }
    return "not a service address";
}

bool isUnderServiceAddress(const QUrl& url, const QString& address)
{
    const QUrl base(address);
    // "/zr540/../admin" is not under "/zr540/".
    const QUrl normal = url.adjusted(QUrl::NormalizePathSegments);
    return url.isValid() && url.scheme().toLower() == base.scheme() && url.host() == base.host()
        && portOf(url) == portOf(base) && url.userInfo().isEmpty()
        && normal.path(QUrl::FullyEncoded).startsWith(base.path(QUrl::FullyEncoded));
}

} // namespace zr::host
