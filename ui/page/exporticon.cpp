/*
 * Strokes the export icon from points given as fractions of the box's width, so that one shape
 * serves any size.
 */
#include "ui/page/exporticon.h"

#include <QPainter>
#include <QPainterPath>

namespace zr::ui {

void drawExportIcon(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The width scales both directions, so the box should be square. A 14 px box gets a pen 1.4 px
    // wide.
    const qreal s = box.width();
    const qreal x = box.left();
    const qreal y = box.top();
    painter.setPen(QPen(colour, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);

    // The box, left open at its upper right corner.
    QPainterPath frame;
    // The path is never closed: it runs from the top edge round the left and bottom, ending
    // partway up the right side.
    frame.moveTo(x + s * 0.45, y + s * 0.12);
    frame.lineTo(x + s * 0.12, y + s * 0.12);
    frame.lineTo(x + s * 0.12, y + s * 0.88);
    frame.lineTo(x + s * 0.88, y + s * 0.88);
    frame.lineTo(x + s * 0.88, y + s * 0.55);
    painter.drawPath(frame);

    // The arrow, from the middle out through the opening.
    painter.drawLine(QPointF(x + s * 0.45, y + s * 0.55), QPointF(x + s * 0.9, y + s * 0.1));
    QPainterPath head;
    // The head's corner lies on the shaft's end point, so the two strokes meet.
    head.moveTo(x + s * 0.6, y + s * 0.1);
    head.lineTo(x + s * 0.9, y + s * 0.1);
    head.lineTo(x + s * 0.9, y + s * 0.4);
    painter.drawPath(head);
    painter.restore();
}

} // namespace zr::ui
