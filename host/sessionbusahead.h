#pragma once
// The session bus, connected ahead on a thread of its own. Where Qt's accessibility bridge
// talks over the bus (Linux), the first accessible name a widget gets makes the GUI thread
// wait for the connection, and without a bus address that means starting the bus's launcher
// and waiting for it. Connected meanwhile, while the window is built, the bridge finds the
// connection made. Elsewhere nothing is done.
#include <thread>

namespace zr::host {

class SessionBusAhead final {
public:
    // Once the QApplication exists, before the first widget is made.
    SessionBusAhead();
    // Waits for the thread; the QApplication must outlive it.
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

private:
    std::thread m_worker;
};

} // namespace zr::host
