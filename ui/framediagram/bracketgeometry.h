#pragma once
// Bracket geometry of the frame diagram as plain functions: from the rectangles of the
// first and last box of a group and the group's placement to a polyline and the point
// its label is centred on. Nothing here knows about widgets, so it is tested with tables.
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace zr::ui {

enum class BracketSide { Top, Bottom };

struct BracketPlacement {
    BracketSide position = BracketSide::Top;
    double level = 1;  // depth below the row in box heights; unused above the row
    double endDy = 1;  // where the bracket ends on the last box, in box widths from its left edge
};

// A bracket ready to draw, in the coordinates of the rectangles it was computed from.
struct Bracket {
    QString group;      // the group name as the table spells it
    QString text;       // what the label shows
    QPolygonF line;
    QPointF labelCentre;
    QRectF labelRect;   // the label's background, padding included
};

// How far a bracket's horizontal run stands off the boxes.
inline constexpr double kBracketReach = 30;
// Space left and right of a label's text.
inline constexpr double kLabelSidePadding = 5;

// Square-cornered polyline from the first member's top-left corner; see the .cpp for the routes.
QPolygonF bracketPolyline(const QRectF& first, const QRectF& last, const BracketPlacement& placement);

// The point halfway along the polyline, all segments counted.
QPointF pointAtHalfLength(const QPolygonF& line);

// The label's background: the text's size plus the side padding, centred on `centre`.
QRectF labelRect(const QPointF& centre, const QSizeF& textSize);

// Labels stand on one line: a carriage return in a group name shows as a space.
QString labelText(const QString& group);

} // namespace zr::ui
