#include "ui/formcontrols/selectarrow.h"

#include "ui/theme/colours.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOptionComboBox>

namespace zr::ui {

namespace {

constexpr int kArrowSize = 12;

} // namespace

QPixmap selectArrow(qreal devicePixelRatio)
{
    // Kept in Qt's pixmap cache, which goes with the application: a pixmap of our own would
    // outlive it.
    const QString key = QStringLiteral("zr-select-arrow@%1").arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    // A stroke 1.4 px wide with round ends, drawn on a clear image first and laid on the
    // select afterwards, as an icon's image is.
    const int side = qRound(kArrowSize * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(side) / kArrowSize, qreal(side) / kArrowSize);
    painter.setPen(QPen(QColor(QLatin1String(kBorderColour)), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(2.5, 4.5);
    chevron.lineTo(6, 8);
    chevron.lineTo(9.5, 4.5);
    painter.drawPath(chevron);
    painter.end();
    cached = QPixmap::fromImage(std::move(image));
    cached.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

QRect selectArrowRect(const QComboBox& select)
{
    QStyleOptionComboBox option;
    option.initFrom(&select);
    const QRect dropDown = select.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &select);
    return QStyle::alignedRect(select.layoutDirection(), Qt::AlignCenter, QSize(kArrowSize, kArrowSize), dropDown);
}

} // namespace zr::ui
