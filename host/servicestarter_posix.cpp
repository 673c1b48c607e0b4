#include "host/servicestarter.h"

namespace zr::host {

std::unique_ptr<ServiceStarter> makeServiceStarter(const QString&)
{
    return nullptr; // the launcher script starts the service before the tool
}

} // namespace zr::host
