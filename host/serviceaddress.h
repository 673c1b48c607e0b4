#pragma once
// The address of a generation service as the user gives it (a start option, the window's
// setting): http or https, a host, and a path under which the endpoints' names follow.
#include <QString>
#include <QUrl>
#include <expected>
#include <string>

namespace zr::host {

enum class ServiceAddressProblem {
    NotHttp,   // another scheme, or no URL at all
    NoHost,
    HasLogin,  // a user name or password in the address, where anyone reading it sees it
    HasQuery,  // a query or a fragment, which the endpoints' names cannot follow
};

// The address as requests use it, its path ending in "/" (the endpoint's name follows it).
std::expected<QString, ServiceAddressProblem> serviceAddressOf(const QString& text);

// In English, for the command line; the window words it in its language.
std::string describe(ServiceAddressProblem problem);

// Whether `url` is at or under `address` (a serviceAddressOf result): the same scheme, host
// and port, and a path that starts with the address's path.
bool isUnderServiceAddress(const QUrl& url, const QString& address);

} // namespace zr::host
