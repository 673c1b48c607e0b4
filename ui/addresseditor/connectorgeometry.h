#pragma once
// Where a connector line between two widgets runs, as plain geometry: which sides it
// leaves and enters, its elbow route and its notched arrowhead. The overlay only draws
// what these return.
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace zr::ui {

// The arrowhead: 8 px from tip to back corners, 8 px across them, the back notched so
// that its middle lies 0.623 of the length behind the tip.
inline constexpr qreal kArrowLength = 8.0;
inline constexpr qreal kArrowWidth = 8.0;
inline constexpr qreal kArrowNotch = 0.623 * kArrowLength;

struct Connector {
    QPolygonF route;     // the line, start first
    QPolygonF arrowhead; // tip, one back corner, notch, other back corner

    friend bool operator==(const Connector&, const Connector&) = default;
};

struct ConnectorEnds {
    QPointF start;
    QPointF end;
};

// Each end sits at the middle of its rectangle's left or right side, whichever is nearer to
// the other rectangle's centre; on a tie the left side.
ConnectorEnds connectorEnds(const QRectF& from, const QRectF& to);

// Horizontal to the x halfway between the ends, vertical to the end's height, horizontal into
// the end; a straight line when both ends lie at the same height.
QPolygonF elbowRoute(QPointF start, QPointF end);

// The arrowhead at `tip` pointing along the segment that arrives from `from`.
QPolygonF arrowhead(QPointF from, QPointF tip);

// The whole connector from one widget's rectangle to another's.
Connector connectorBetween(const QRectF& from, const QRectF& to);

} // namespace zr::ui
