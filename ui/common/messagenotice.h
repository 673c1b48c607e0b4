#pragma once
// One notice of `showMessage`: an icon and a text in a light box of the kind's colour. The
// box is as wide as its text needs, up to the window's width less the margins; a longer text
// wraps, so that the whole of it shows. The text can be selected and copied, so the notice
// takes the mouse; a click that selects nothing dismisses it. It deletes itself when its time
// is over; while the pointer rests on it, its time stands still. Notices stand at the bottom
// centre of the window, over the lower part of the shown tab, so that they never cover the
// document buttons or the list the user turns to next; shown together, they stand one
// below the other, the newest lowest, and close up when one goes.
#include "ui/common/messages.h"

#include <QObject>
#include <QPoint>
#include <QWidget>
#include <functional>

class QTextEdit;

namespace zr::ui {

// What the notices of a window tell their time by: the steady clock, or one a test advances.
// It is a child of the window, so that each window has its own and it goes with the window.
class NoticeClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Milliseconds on this clock.
    virtual qint64 nowMs() const = 0;
    // Calls `due` once the clock reaches `atMs`, never earlier, unless `receiver` goes first;
    // a later call for the same receiver replaces this one.
    virtual void wakeAt(QObject* receiver, qint64 atMs, std::function<void()> due) = 0;
    virtual void cancel(QObject* receiver) = 0;

    // The clock of `window`'s notices: the one given to `use`, else the steady clock.
    static NoticeClock& of(QWidget* window);
    // `clock` tells the time of `window`'s notices from now on, and goes with the window.
    static void use(QWidget* window, NoticeClock* clock);
};

class MessageNotice final : public QWidget {
    Q_OBJECT
public:
    MessageNotice(MessageKind kind, const QString& text, QWidget* window);
    ~MessageNotice() override;

    MessageKind kind() const { return m_kind; }
    QString text() const { return m_text; }
    // The shown text, which the user may select and copy.
    QTextEdit* textView() const { return m_textView; }
    // How long it stays from now while the pointer is not on it; 0 while the pointer is.
    int remainingMs() const;

    // The notices of `window` from the oldest: bottom centre, the newest 20 px above the lower
    // edge and each older one 16 px above the one after it; each fitted to the window.
    static QList<MessageNotice*> noticesOf(QWidget* window);
    static void placeAll(QWidget* window);

    static constexpr int kBottomOffset = 20;
    static constexpr int kStackGap = 16;
    // Free on each side between a notice and the window's edges.
    static constexpr int kSideMargin = 20;
    // What a notice still stays once the pointer leaves it.
    static constexpr int kAfterHoverMs = 1500;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Runs its time from now on: `ms` until it goes.
    void expireIn(int ms);
    // A press and release at `from` and `to` that left no text selected is a click away.
    void dismissIfClicked(QPoint from, QPoint to);
    void retranslate();
    // Sizes the box and its text for a window of `windowSize`.
    void fitTo(QSize windowSize);

    MessageKind m_kind;
    QString m_text;
    QTextEdit* m_textView;
    int m_naturalTextWidth; // the widest line, unwrapped
    NoticeClock& m_clock;
    qint64 m_endsAtMs = 0; // on m_clock; held while the pointer rests
    bool m_held = false;
    int m_heldRemainingMs = 0; // the time left when the pointer came
    QPoint m_pressedAt; // in the notice's coordinates
    quint64 m_order; // when it was shown
};

} // namespace zr::ui
