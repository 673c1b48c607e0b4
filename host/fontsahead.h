#pragma once
// The font work every first page needs, started ahead on a thread of its own: the system's
// font configuration is read while the application connects to the display, and Qt's font
// database is filled while the window is built. The first text the window lays out finds
// both ready, or waits for them in Qt's own lock: nothing is done twice.
#include <latch>
#include <thread>

namespace zr::host {

class FontsAhead {
public:
    // Before the QApplication exists.
    FontsAhead();
    // Waits for the thread; a database not asked for yet is not filled.
    ~FontsAhead();
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

    // Once the QApplication exists: the thread fills Qt's font database.
    void applicationReady();
    // Before the QApplication goes: the thread must not outlive it.
    void wait();

private:
    void release(bool fill);

    // The owner's thread sets both before the latch lets the worker read `m_fill`.
    std::latch m_released {1};
    bool m_releasedOnce = false;
    bool m_fill = false;
    std::thread m_worker;
};

} // namespace zr::host
