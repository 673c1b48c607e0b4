#pragma once
// One notice of `showMessage`: an icon and a text in a light box of the kind's colour.
// It ignores the mouse and deletes itself when its time is over. Notices shown together
// stand one below the other, the oldest on top, and close up when one goes.
#include "messages.h"

#include <QWidget>

namespace zr::ui {

class MessageNotice final : public QWidget {
    Q_OBJECT
public:
    MessageNotice(MessageKind kind, const QString& text, QWidget* window);
    ~MessageNotice() override;

    MessageKind kind() const { return m_kind; }
    QString text() const { return m_text; }

    // The notices of `window` from the oldest: top centre, the first 20 px below the upper
    // edge and each further one 16 px below the one before.
    static QList<MessageNotice*> noticesOf(QWidget* window);
    static void placeAll(QWidget* window);

    static constexpr int kTopOffset = 20;
    static constexpr int kStackGap = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageKind m_kind;
    QString m_text;
    quint64 m_order; // when it was shown
};

} // namespace zr::ui
