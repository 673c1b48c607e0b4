#include "ui/framediagram/bracketgeometry.h"

#include <QLineF>

namespace zr::ui {

QPolygonF bracketPolyline(const QRectF& first, const QRectF& last, const BracketPlacement& placement)
{
    const double xF = first.left();
    const double yT = first.top();
    const double h = last.height();
    const double xE = last.left() + placement.endDy * last.width();

    if (placement.position == BracketSide::Bottom) {
        // Down the first box's left edge, across below the row, back up to the end.
        const double yEnd = yT + placement.level * h;
        const double yRun = yEnd + kBracketReach;
        return QPolygonF({{xF, yT}, {xF, yRun}, {xE, yRun}, {xE, yEnd}});
    }
    // Up from the first box, across above the row, down to the last box's bottom.
    const double yRun = yT - kBracketReach;
    return QPolygonF({{xF, yT}, {xF, yRun}, {xE, yRun}, {xE, yT + h}});
}

QPointF pointAtHalfLength(const QPolygonF& line)
{
    if (line.isEmpty())
        return {};
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();

    double left = total / 2;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const double length = segment.length();
        if (left <= length && length > 0)
            return segment.pointAt(left / length);
        left -= length;
    }
    return line.last();
}

QRectF labelRect(const QPointF& centre, const QSizeF& textSize)
{
    QRectF rect(QPointF(), QSizeF(textSize.width() + 2 * kLabelSidePadding, textSize.height()));
    rect.moveCenter(centre);
    return rect;
}

QString labelText(const QString& group)
{
    QString text = group;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace zr::ui
