#include "messagenotice.h"
#include "theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

namespace zr::ui {

namespace {

struct Palette {
    QColor background;
    QColor border;
    QColor text;
};

Palette paletteOf(MessageKind kind)
{
    if (kind == MessageKind::Success)
        return {QColor(kSuccessNoticeColour), QColor(kSuccessNoticeBorderColour), QColor(kSuccessColour)};
    return {QColor(kErrorNoticeColour), QColor(kErrorNoticeBorderColour), QColor(kDangerColour)};
}

constexpr int kIconSize = 16;
constexpr int kPaddingX = 15;
constexpr int kIconTextGap = 10;
constexpr int kHeight = 40;

// A filled circle with a check mark (success) or a cross (error), in the text colour.
void drawIcon(QPainter& p, const QRectF& box, MessageKind kind, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(box);
    QPen mark(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    if (kind == MessageKind::Success) {
        QPainterPath check;
        check.moveTo(c.x() - r * 0.45, c.y() + r * 0.02);
        check.lineTo(c.x() - r * 0.1, c.y() + r * 0.35);
        check.lineTo(c.x() + r * 0.45, c.y() - r * 0.3);
        p.drawPath(check);
    } else {
        const qreal d = r * 0.35;
        p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        p.drawLine(QPointF(c.x() + d, c.y() - d), QPointF(c.x() - d, c.y() + d));
    }
}

} // namespace

MessageNotice::MessageNotice(MessageKind kind, const QString& text, QWidget* window)
    : QWidget(window), m_kind(kind), m_text(text)
{
    setObjectName(QStringLiteral("message"));
    setAccessibleName(text);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    setFixedSize(kPaddingX + kIconSize + kIconTextGap + textWidth + kPaddingX, kHeight);
    static quint64 shown = 0;
    m_order = ++shown;
    window->installEventFilter(this); // follows the window's size
    placeAll(window);
    QTimer::singleShot(kMessageDurationMs, this, &QObject::deleteLater);
}

MessageNotice::~MessageNotice()
{
    // The others close up once this one has left the window.
    if (QWidget* window = parentWidget())
        QTimer::singleShot(0, window, [window] { placeAll(window); });
}

QList<MessageNotice*> MessageNotice::noticesOf(QWidget* window)
{
    QList<MessageNotice*> notices = window->findChildren<MessageNotice*>(Qt::FindDirectChildrenOnly);
    std::sort(notices.begin(), notices.end(), [](const MessageNotice* a, const MessageNotice* b) { return a->m_order < b->m_order; });
    return notices;
}

void MessageNotice::placeAll(QWidget* window)
{
    int y = kTopOffset;
    for (MessageNotice* notice : noticesOf(window)) {
        notice->move((window->width() - notice->width()) / 2, y);
        notice->raise();
        y += notice->height() + kStackGap;
    }
}

bool MessageNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeAll(parentWidget());
    return QWidget::eventFilter(watched, event);
}

void MessageNotice::paintEvent(QPaintEvent*)
{
    const Palette palette = paletteOf(m_kind);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.background);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QRectF icon(kPaddingX, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    drawIcon(p, icon, m_kind, palette.text);
    p.setPen(palette.text);
    p.drawText(QRect(kPaddingX + kIconSize + kIconTextGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace zr::ui
