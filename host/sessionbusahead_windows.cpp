#include "host/sessionbusahead.h"

namespace zr::host {

// Qt's accessibility on Windows uses no bus: nothing to connect.
SessionBusAhead::SessionBusAhead() = default;
SessionBusAhead::~SessionBusAhead() = default;

} // namespace zr::host
