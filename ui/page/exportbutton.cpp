/*
 * Paints a button with its own shape and colours, while QPushButton still turns presses into
 * clicked. Pointer and focus events and setBusy set flags, which paintEvent turns into a fill
 * colour, a focus ring and either the icon or a turning arc. While busy, a timer advances the
 * arc's angle, and mouse and key presses are swallowed before the base class sees them. sizeHint
 * and paintEvent build the width from the same constants, so a change to the content must be made
 * in both.
 */
#include "ui/page/exportbutton.h"

#include "ui/page/exporticon.h"
#include "ui/theme/metrics.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace zr::ui {

namespace {

constexpr int kHeight = 32;
constexpr int kPaddingX = 15;
constexpr int kIconSize = 14;
constexpr int kIconGap = 6;

} // namespace

ExportButton::ExportButton(const QColor& background, QWidget* parent)
    : QPushButton(parent), m_background(background), m_spinTimer(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(kBodyTextSize);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinTimer->setInterval(40);
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        // 30 degrees every 40 ms makes a full turn in 12 steps, about half a second; after 330 the
        // angle wraps to 0.
        m_spinAngle = (m_spinAngle + 30) % 360;
        update();
    });
}

void ExportButton::setCaption(const QString& caption)
{
    setText(caption);
    setAccessibleName(caption);
    // The width depends on the caption, so the layout has to ask for the size again.
    updateGeometry();
}

void ExportButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // Lets go of a press still under way, because a mouse release that arrives while busy does
        // not reach QPushButton.
        setDown(false);
        m_spinTimer->start();
    } else {
        m_spinTimer->stop();
    }
    // The button stays enabled while busy, so it can keep the focus; the plain arrow shows that it
    // takes no clicks.
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize ExportButton::sizeHint() const
{
    // A caption 84 px wide gives 15 + 14 + 6 + 84 + 15 = 134 px.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {kPaddingX + kIconSize + kIconGap + textWidth + kPaddingX, kHeight};
}

void ExportButton::mousePressEvent(QMouseEvent* event)
{
    if (m_busy) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ExportButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_busy) {
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void ExportButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (m_busy && (event->key() == Qt::Key_Space || enter)) {
        event->accept();
        return;
    }
    // Outside a dialog a push button takes only Space; Enter presses it too.
    if (enter && event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ExportButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ExportButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

// Any reason not named here, such as setFocus called from code, counts as keyboard focus and shows
// the ring.
void ExportButton::focusInEvent(QFocusEvent* event)
{
    // A click shows no ring; a window or a popup that comes back keeps the ring as it was.
    if (event->reason() == Qt::MouseFocusReason)
        m_keyboardFocus = false;
    else if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = true;
    QPushButton::focusInEvent(event);
}

void ExportButton::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
}

void ExportButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Lighter while hovered, darker while pressed, paler while busy.
    QColor fill = m_background;
    if (m_busy)
        fill = m_background.lighter(125);
    else if (isDown())
        fill = m_background.darker(112);
    else if (m_hovered)
        fill = m_background.lighter(112);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Half a pixel in on every side: at a height of 32 the body is 31 high, and its radius of 15.5
    // makes the ends half circles.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    // The flag survives a switch to another window, so hasFocus is needed to hide the ring
    // meanwhile.
    if (m_keyboardFocus && hasFocus()) {
        // A white ring inside the edge, within the button's own box.
        const QRectF ring = body.adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }

    const int textWidth = fontMetrics().horizontalAdvance(text());
    const qreal contentWidth = kIconSize + kIconGap + textWidth;
    // Centres icon and caption as one block: at 134 px with an 84 px caption, left is (134 - 104)
    // / 2 = 15, the padding of sizeHint.
    const qreal left = (width() - contentWidth) / 2.0;
    const QRectF icon(left, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    if (m_busy) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign
        // turns the three-quarter arc clockwise. The 1 px inset keeps the 2 px pen inside the
        // icon's square.
        p.drawArc(icon.adjusted(1, 1, -1, -1), -m_spinAngle * 16, 270 * 16);
    } else {
        drawExportIcon(p, icon, Qt::white);
    }
    p.setPen(Qt::white);
    p.drawText(QRectF(left + kIconSize + kIconGap, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace zr::ui
