#pragma once
// Timing points for the start-up and export benchmarks, printed on stderr only when the
// benchmark sets ZR_BENCH_PAINT_PROBE. Each line is a tag and CLOCK_REALTIME in nanoseconds:
//   first-paint T          the window's first paint has been flushed to the screen
//   export-button X Y      where the header export button's centre is, in window coordinates
//   click T                the header export button was released under the mouse
//   preview-paint T        the first flushed paint after the code preview became visible
// Header-only, so that the bare-window peer in bench/ prints the same points without the host.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zr::host {

class PaintProbe final : public QObject {
public:
    explicit PaintProbe(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
    }

    static void installIfAsked(QWidget& window)
    {
        if (std::getenv("ZR_BENCH_PAINT_PROBE") == nullptr)
            return;
        QCoreApplication::instance()->installEventFilter(new PaintProbe(window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The first frame is painted while the window's expose event is handled, later ones
        // while the window's update requests are; handling the event here first puts the
        // time after the pixels are flushed.
        if (!m_firstPainted && event->type() == QEvent::Expose && watched == m_window.windowHandle()) {
            watched->event(event);
            if (m_window.windowHandle()->isExposed()) {
                m_firstPainted = true;
                print("first-paint");
                printExportButton();
            }
            return true;
        }
        if (m_previewShown && event->type() == QEvent::UpdateRequest && watched == &m_window) {
            watched->event(event);
            m_previewShown = false;
            print("preview-paint");
            return true;
        }
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("cEditor"))
            m_previewShown = true;
        if (event->type() == QEvent::MouseButtonRelease && isExportButton(watched))
            print("click");
        return false;
    }

private:
    static bool isExportButton(const QObject* object)
    {
        return object->objectName() == QStringLiteral("导出配置文件");
    }

    static void print(const char* tag)
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "%s %lld\n", tag, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
    }

    void printExportButton() const
    {
        for (const QWidget* child : m_window.findChildren<QWidget*>()) {
            if (isExportButton(child) && child->isVisible()) {
                const QPoint centre = child->mapTo(&m_window, child->rect().center());
                std::fprintf(stderr, "export-button %d %d\n", centre.x(), centre.y());
                std::fflush(stderr);
                return;
            }
        }
    }

    QWidget& m_window;
    bool m_firstPainted = false;
    bool m_previewShown = false;
};

} // namespace zr::host
