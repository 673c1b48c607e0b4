#pragma once
// Starts the generation service when a request to the tool's own loopback address found
// nothing listening there. On Windows the tool starts the service bundled beside it
// (zr540-gen-service.exe): hidden, bound to loopback at the port of the address, and held in
// a job object that every copy of the tool running in the session holds, so that the
// service ends with the last of them, killed ones among them. A service that another copy
// started, or that someone else runs at the address, answers the first look and is used as
// it is. On other systems there is none: the launcher script starts the service.
#include "base/result.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace zr::host {

class ServiceStarter {
public:
    virtual ~ServiceStarter() = default;

    // Makes a service answer at `baseUrl`, a loopback address. `ready` runs once on the GUI
    // thread, unless `context` is gone by then: with nothing once a service answers there,
    // or with why none does.
    virtual void start(const QUrl& baseUrl, QObject* context, std::function<void(const zr::Result<void>&)> ready) = 0;
};

// Whether `url` names this machine (127.0.0.0/8, ::1 or localhost): the only addresses a
// started service may answer at.
bool isLoopbackUrl(const QUrl& url);

// The system's starter, or nothing where the system has none. `program` is the service's
// program, by default zr540-gen-service beside the tool's own.
std::unique_ptr<ServiceStarter> makeServiceStarter(const QString& program = {});

} // namespace zr::host
