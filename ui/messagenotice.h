#pragma once
// One notice of `showMessage`: an icon and a text in a light box of the kind's colour.
// It ignores the mouse and deletes itself when its time is over.
#include "messages.h"

#include <QWidget>

namespace zr::ui {

class MessageNotice final : public QWidget {
    Q_OBJECT
public:
    MessageNotice(MessageKind kind, const QString& text, QWidget* window);

    MessageKind kind() const { return m_kind; }
    QString text() const { return m_text; }

    // Top centre of the window, 20 px below its upper edge.
    void place();

    static constexpr int kTopOffset = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageKind m_kind;
    QString m_text;
};

} // namespace zr::ui
