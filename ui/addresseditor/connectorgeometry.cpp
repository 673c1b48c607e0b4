/*
 * Turns two rectangles into a drawable connector. The ends are chosen first, the route is laid
 * between them, and the arrowhead takes its direction from the route's last segment.
 */
#include "ui/addresseditor/connectorgeometry.h"

#include <QLineF>
#include <cmath>

namespace zr::ui {

namespace {

QPointF sideFacing(const QRectF& rect, QPointF otherCentre)
{
    const QPointF left(rect.left(), rect.center().y());
    const QPointF right(rect.right(), rect.center().y());
    const qreal toLeft = QLineF(left, otherCentre).length();
    const qreal toRight = QLineF(right, otherCentre).length();
    return toRight < toLeft ? right : left;
}

} // namespace

ConnectorEnds connectorEnds(const QRectF& from, const QRectF& to)
{
    return {sideFacing(from, to.center()), sideFacing(to, from.center())};
}

// From (0, 0) to (10, 4) the bends lie at (5, 0) and (5, 4).
QPolygonF elbowRoute(QPointF start, QPointF end)
{
    if (start.y() == end.y())
        return QPolygonF({start, end});
    const qreal midX = (start.x() + end.x()) / 2;
    return QPolygonF({start, QPointF(midX, start.y()), QPointF(midX, end.y()), end});
}

QPolygonF arrowhead(QPointF from, QPointF tip)
{
    const QPointF delta = tip - from;
    const qreal length = std::hypot(delta.x(), delta.y());
    // A zero-length last segment has no direction; point right, the way every line here runs.
    const QPointF along = length > 0 ? delta / length : QPointF(1, 0);
    // `across` is `along` turned by a right angle. For a tip at (20, 0) reached from the left, the
    // back corners are (12, 4) and (12, -4).
    const QPointF across(-along.y(), along.x());
    const QPointF back = tip - along * kArrowLength;
    return QPolygonF({tip, back + across * (kArrowWidth / 2), tip - along * kArrowNotch, back - across * (kArrowWidth / 2)});
}

Connector connectorBetween(const QRectF& from, const QRectF& to)
{
    const ConnectorEnds ends = connectorEnds(from, to);
    Connector connector;
    connector.route = elbowRoute(ends.start, ends.end);
    // The last point but one is the second bend of an elbow, or the start of a straight line.
    connector.arrowhead = arrowhead(connector.route[connector.route.size() - 2], ends.end);
    return connector;
}

} // namespace zr::ui
