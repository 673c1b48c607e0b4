/*
 * Paints ready-made brackets, given in the anchor's coordinates, on a transparent child that
 * covers the host. Geometry and label rectangles arrive finished through `setBrackets`; painting
 * only shifts them by the anchor's offset in the host. One event filter serves both widgets: host
 * events keep size and stacking right, anchor events cause a repaint.
 */
#include "ui/framediagram/bracketoverlay.h"

#include "ui/theme/documentfont.h"
#include "ui/theme/metrics.h"
#include <QEvent>
#include <QPainter>

namespace zr::ui {

namespace {

const QColor kLineColour(0x90, 0x93, 0x99);
const QColor kLabelBackground(0xf5, 0xf5, 0xf5);

} // namespace

BracketOverlay::BracketOverlay(QWidget* anchor, QWidget* host) : QWidget(host), m_anchor(anchor)
{
    setObjectName(QStringLiteral("frameBrackets"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The anchor moves inside the host when the window is resized; the brackets move with it.
    m_anchor->installEventFilter(this);
    setHost(host);
}

void BracketOverlay::setHost(QWidget* host)
{
    // The anchor's filter, installed once in the constructor, must survive a change of host, even
    // when the anchor was the host.
    if (QWidget* old = parentWidget(); old && old != m_anchor)
        old->removeEventFilter(this);
    if (parentWidget() != host)
        setParent(host);
    if (host != m_anchor)
        host->installEventFilter(this);
    setGeometry(host->rect());
    // `setParent` hides a widget, so it has to be shown again after a move.
    show();
    raise();
}

void BracketOverlay::setBrackets(const QList<Bracket>& brackets)
{
    m_brackets = brackets;
    raise();
    update();
}

// `FrameDiagram` measures label widths with this same font, so text painted in another could
// overrun its rectangle.
QFont BracketOverlay::labelFont()
{
    QFont font;
    font.setFamilies(labelFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kCaptionTextSize);
    return font;
}

bool BracketOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // A child added later would otherwise be stacked above the brackets.
            raise();
            break;
        default:
            break;
        }
    }
    if (watched == m_anchor) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        // As a child of the host, the overlay can stay visible when the anchor hides; this repaint
        // then clears the brackets.
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BracketOverlay::paintEvent(QPaintEvent*)
{
    if (m_brackets.isEmpty() || !m_anchor || !m_anchor->isVisible())
        return;
    QPainter painter(this);
    // With the anchor at (20, 10) in the host, a bracket point (5, 0) lands at (25, 10).
    const QPoint origin = m_anchor == parentWidget() ? QPoint() : m_anchor->mapTo(parentWidget(), QPoint());
    painter.translate(origin);
    painter.setFont(labelFont());

    // Lines first, then every label, so a label hides any line that runs behind it.
    painter.setPen(QPen(kLineColour, 1));
    for (const Bracket& bracket : m_brackets)
        painter.drawPolyline(bracket.line);
    for (const Bracket& bracket : m_brackets) {
        painter.fillRect(bracket.labelRect, kLabelBackground);
        painter.drawText(bracket.labelRect, Qt::AlignCenter, bracket.text);
    }
}

} // namespace zr::ui
