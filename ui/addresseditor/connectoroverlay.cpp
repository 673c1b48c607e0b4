/*
 * Keeps a list of finished connectors and paints it over the parent's other children.
 * setConnectors() replaces the whole list, and an event filter on the parent keeps the layer's
 * size and stacking right as the parent changes.
 */
#include "ui/addresseditor/connectoroverlay.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QPainter>

namespace zr::ui {

namespace {

const QColor kLineColor(kMutedColour);

} // namespace

ConnectorOverlay::ConnectorOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connectorOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The parent must not be null. A child gets no event of its own when the parent is resized,
    // hence the filter.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    raise();
}

void ConnectorOverlay::setConnectors(QList<Connector> connectors)
{
    m_connectors = std::move(connectors);
    raise();
    update();
}

void ConnectorOverlay::clear()
{
    // An empty layer needs no repaint, so repeated clearing costs nothing.
    if (m_connectors.isEmpty())
        return;
    m_connectors.clear();
    update();
}

bool ConnectorOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // widgets added later must not cover the lines
    }
    // The event is only watched, so the parent still handles it.
    return QWidget::eventFilter(watched, event);
}

void ConnectorOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(kLineColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Lines stay aliased so that 1 px segments are crisp; only the slanted arrowheads are smoothed.
    for (const Connector& connector : m_connectors)
        painter.drawPolyline(connector.route);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kLineColor);
    for (const Connector& connector : m_connectors)
        painter.drawPolygon(connector.arrowhead);
}

} // namespace zr::ui
