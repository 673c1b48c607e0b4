#pragma once
// One notice of `showMessage`: an icon and a text in a light box of the kind's colour. The
// box is as wide as its text needs, up to the window's width less the margins; a longer text
// wraps, so that the whole of it shows. The text can be selected and copied, so the notice
// takes the mouse. It deletes itself when its time is over; while the pointer rests on it,
// its time stands still. Notices shown together stand one below the other, the oldest on
// top, and close up when one goes.
#include "ui/common/messages.h"

#include <QTimer>
#include <QWidget>

class QTextEdit;

namespace zr::ui {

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

    // The notices of `window` from the oldest: top centre, the first 20 px below the upper
    // edge and each further one 16 px below the one before; each fitted to the window.
    static QList<MessageNotice*> noticesOf(QWidget* window);
    static void placeAll(QWidget* window);

    static constexpr int kTopOffset = 20;
    static constexpr int kStackGap = 16;
    // Free on each side between a notice and the window's edges.
    static constexpr int kSideMargin = 20;
    // What a notice still stays once the pointer leaves it.
    static constexpr int kAfterHoverMs = 1500;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Sizes the box and its text for a window of `windowSize`.
    void fitTo(QSize windowSize);

    MessageKind m_kind;
    QString m_text;
    QTextEdit* m_textView;
    int m_naturalTextWidth; // the widest line, unwrapped
    QTimer m_expiry;
    int m_heldRemainingMs = 0; // the time left when the pointer came
    quint64 m_order; // when it was shown
};

} // namespace zr::ui
