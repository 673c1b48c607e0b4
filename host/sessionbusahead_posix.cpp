#include "host/sessionbusahead.h"

#include <QDBusConnection>

namespace zr::host {

SessionBusAhead::SessionBusAhead()
    // Qt keeps the connection in its own bus thread and hands the same one to every caller;
    // it may be asked for from any thread.
    : m_worker([] { QDBusConnection::sessionBus().isConnected(); })
{
}

SessionBusAhead::~SessionBusAhead()
{
    m_worker.join();
}

} // namespace zr::host
