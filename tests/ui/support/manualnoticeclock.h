#pragma once
// A notice clock that stands still until the test advances it; what is due then runs in the
// order it is due, so that a notice's time is checked to the millisecond on any machine.
#include "ui/common/messagenotice.h"

#include <QPointer>
#include <map>

namespace zr::test {

class ManualNoticeClock final : public ui::NoticeClock {
public:
    // Made the clock of `window`'s notices, which owns it.
    explicit ManualNoticeClock(QWidget* window);

    qint64 nowMs() const override { return m_now; }
    void wakeAt(QObject* receiver, qint64 atMs, std::function<void()> due) override;
    void cancel(QObject* receiver) override;

    // Moves the time on by `ms`, calling what comes due on the way, and lets the event loop
    // run what that posted (a notice deletes itself later).
    void advance(qint64 ms);

private:
    struct Wake {
        QPointer<QObject> receiver;
        qint64 atMs;
        std::function<void()> due;
    };
    qint64 m_now = 0;
    std::map<QObject*, Wake> m_wakes;
};

} // namespace zr::test
