/*
 * Keeps one wake per receiver and runs the due ones, earliest first, as the test moves the time
 * on.
 */
#include "tests/ui/support/manualnoticeclock.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace zr::test {

ManualNoticeClock::ManualNoticeClock(QWidget* window)
{
    ui::NoticeClock::use(window, this);
}

void ManualNoticeClock::wakeAt(QObject* receiver, qint64 atMs, std::function<void()> due)
{
    m_wakes[receiver] = Wake {receiver, atMs, std::move(due)};
}

void ManualNoticeClock::cancel(QObject* receiver)
{
    m_wakes.erase(receiver);
}

void ManualNoticeClock::advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    for (;;) {
        std::erase_if(m_wakes, [](const auto& entry) { return entry.second.receiver.isNull(); });
        const auto next = std::min_element(m_wakes.begin(), m_wakes.end(),
                                           [](const auto& a, const auto& b) { return a.second.atMs < b.second.atMs; });
        if (next == m_wakes.end() || next->second.atMs > until)
            break;
        // A wake set for a past time never turns the clock back: at 500, one for 300 runs with
        // nowMs() still 500.
        m_now = std::max(m_now, next->second.atMs);
        // The entry leaves the map before its callback runs, so the callback may call wakeAt for
        // the same receiver; a new wake due by `until` still runs in this advance.
        const std::function<void()> due = std::move(next->second.due);
        m_wakes.erase(next);
        due();
    }
    m_now = until;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace zr::test
