#include "ui/document/documenticons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zr::ui {

namespace {

constexpr int kSize = 32; // drawn large, shown at 16 px and scaled down crisply

void drawOpen(QPainter& p)
{
    // A folder whose front flap is tilted open.
    QPainterPath back;
    back.moveTo(4, 26);
    back.lineTo(4, 7);
    back.lineTo(12, 7);
    back.lineTo(15, 10);
    back.lineTo(25, 10);
    back.lineTo(25, 14);
    p.drawPath(back);
    QPainterPath flap;
    flap.moveTo(4, 26);
    flap.lineTo(9, 15);
    flap.lineTo(29, 15);
    flap.lineTo(24, 26);
    flap.closeSubpath();
    p.drawPath(flap);
}

void drawDisk(QPainter& p)
{
    QPainterPath body;
    body.moveTo(5, 5);
    body.lineTo(22, 5);
    body.lineTo(27, 10);
    body.lineTo(27, 27);
    body.lineTo(5, 27);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(10, 5, 10, 7));   // the shutter
    p.drawRect(QRectF(9, 18, 14, 9));   // the label
}

void drawPen(QPainter& p)
{
    // A pen across the lower right corner, over a white gap so that it stands out.
    p.save();
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 29), QPointF(30, 17));
    p.restore();
    p.drawLine(QPointF(18, 29), QPointF(30, 17));
}

void drawImport(QPainter& p)
{
    // A page with a folded corner, and an arrow coming into it from the left.
    QPainterPath page;
    page.moveTo(12, 4);
    page.lineTo(22, 4);
    page.lineTo(28, 10);
    page.lineTo(28, 28);
    page.lineTo(12, 28);
    page.lineTo(12, 21);
    page.moveTo(12, 11);
    page.lineTo(12, 4);
    p.drawPath(page);
    p.drawLine(QPointF(3, 16), QPointF(20, 16));
    p.drawLine(QPointF(15, 11), QPointF(20, 16));
    p.drawLine(QPointF(15, 21), QPointF(20, 16));
}

} // namespace

QIcon documentIcon(DocumentIcon which)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kIconColour), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case DocumentIcon::Open:
        drawOpen(p);
        break;
    case DocumentIcon::Save:
        drawDisk(p);
        break;
    case DocumentIcon::SaveAs:
        drawDisk(p);
        drawPen(p);
        break;
    case DocumentIcon::ImportHeader:
        drawImport(p);
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace zr::ui
