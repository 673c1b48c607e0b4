#pragma once
// A primary button with fully rounded ends, a white caption and the export icon before it.
// While busy it shows a turning indicator in place of the icon and ignores clicks.
#include <QPushButton>

class QTimer;

namespace zr::ui {

class ExportButton final : public QPushButton {
    Q_OBJECT
public:
    // Captioned by setCaption, as the language asks.
    explicit ExportButton(const QColor& background, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The caption and the name a screen reader speaks.
    void setCaption(const QString& caption);
    QColor background() const { return m_background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor m_background;
    bool m_busy = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // the focus came by Tab: a ring shows it
    int m_spinAngle = 0;
    QTimer* m_spinTimer;
};

} // namespace zr::ui
