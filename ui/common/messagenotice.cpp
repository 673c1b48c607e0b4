#include "ui/common/messagenotice.h"
#include "ui/theme/theme.h"

#include "ui/common/accessibleroles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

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
constexpr int kPaddingY = 9;
constexpr int kIconTextGap = 10;
constexpr int kHeight = 40; // the box of a notice of one line
constexpr int kTextX = kPaddingX + kIconSize + kIconTextGap;
// However narrow the window, a notice keeps room for a few words a line.
constexpr int kNarrowestText = 120;

// `text` laid out as the notice's view lays it out, `width` wide (-1: lines unwrapped). The
// view's own document is laid out lazily, as it is shown, so it cannot be asked in advance.
std::unique_ptr<QTextDocument> laidOut(const QString& text, const QFont& font, int width)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setPlainText(text);
    document->setTextWidth(width);
    return document;
}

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
    : QWidget(window), m_kind(kind), m_text(text), m_textView(new QTextEdit(this))
{
    setObjectName(QStringLiteral("message"));
    // An alert to a screen reader, which speaks its text.
    ensureAccessibleRoles();
    setAccessibleName(text);
    // Esc dismisses the newest notice, wherever the focus is in the window; with several
    // shown, each press takes the next one.
    auto* dismiss = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    dismiss->setContext(Qt::WindowShortcut);
    const auto dismissNewest = [window] {
        const QList<MessageNotice*> shown = noticesOf(window);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (!(*it)->isHidden()) { // one dismissed already waits to go
                (*it)->hide();
                (*it)->deleteLater();
                return;
            }
        }
    };
    connect(dismiss, &QShortcut::activated, window, dismissNewest);
    connect(dismiss, &QShortcut::activatedAmbiguously, window, dismissNewest);
    QFont f = font();
    f.setPixelSize(kBodyTextSize);
    setFont(f);

    // Read-only and selectable: the user may copy a path or a reason out of it.
    m_textView->setObjectName(QStringLiteral("messageText"));
    m_textView->setReadOnly(true);
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_textView->setFocusPolicy(Qt::ClickFocus);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A path or a word wider than the box breaks anywhere rather than being cut off.
    m_textView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_textView->document()->setDocumentMargin(0);
    QPalette colours = m_textView->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, paletteOf(kind).text);
    m_textView->setPalette(colours);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setPlainText(text);

    // The sub-pixel advances of a line round up.
    m_naturalTextWidth = static_cast<int>(std::ceil(laidOut(text, f, -1)->idealWidth())) + 1;

    static quint64 shown = 0;
    m_order = ++shown;
    window->installEventFilter(this); // follows the window's size
    placeAll(window);
    m_expiry.setSingleShot(true);
    // A coarse timer may move its end by up to 5 %, and tell that in its remaining time: held
    // while the pointer rests and started again, the time left could then outgrow the notice's own.
    m_expiry.setTimerType(Qt::PreciseTimer);
    connect(&m_expiry, &QTimer::timeout, this, &QObject::deleteLater);
    m_expiry.start(messageDurationMs(text));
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
        notice->fitTo(window->size());
        notice->move((window->width() - notice->width()) / 2, y);
        notice->raise();
        y += notice->height() + kStackGap;
    }
}

int MessageNotice::remainingMs() const
{
    return m_expiry.isActive() ? m_expiry.remainingTime() : 0;
}

void MessageNotice::fitTo(QSize windowSize)
{
    const int widest = std::max(kNarrowestText, windowSize.width() - 2 * kSideMargin - kTextX - kPaddingX);
    const int textWidth = std::min(m_naturalTextWidth, widest);
    int textHeight = static_cast<int>(std::ceil(laidOut(m_text, font(), textWidth)->size().height()));
    // A text taller than the window scrolls inside the notice.
    const int tallest = std::max(QFontMetrics(font()).height(), windowSize.height() - 2 * kTopOffset - 2 * kPaddingY);
    int viewWidth = textWidth;
    if (textHeight > tallest) {
        textHeight = tallest;
        viewWidth += m_textView->verticalScrollBar()->sizeHint().width();
    }
    const int boxHeight = std::max(kHeight, textHeight + 2 * kPaddingY);
    setFixedSize(kTextX + viewWidth + kPaddingX, boxHeight);
    m_textView->setGeometry(kTextX, (boxHeight - textHeight) / 2, viewWidth, textHeight);
}

bool MessageNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeAll(parentWidget());
    return QWidget::eventFilter(watched, event);
}

void MessageNotice::enterEvent(QEnterEvent* event)
{
    // The user is reading or selecting: the time stands still.
    if (m_expiry.isActive()) {
        m_heldRemainingMs = m_expiry.remainingTime();
        m_expiry.stop();
    }
    QWidget::enterEvent(event);
}

void MessageNotice::leaveEvent(QEvent* event)
{
    if (!m_expiry.isActive())
        m_expiry.start(std::max(m_heldRemainingMs, kAfterHoverMs));
    QWidget::leaveEvent(event);
}

void MessageNotice::paintEvent(QPaintEvent*)
{
    const Palette palette = paletteOf(m_kind);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.background);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // Beside the first line of the text.
    const qreal lineHeight = QFontMetricsF(font()).height();
    const QRectF icon(kPaddingX, m_textView->y() + (lineHeight - kIconSize) / 2.0, kIconSize, kIconSize);
    drawIcon(p, icon, m_kind, palette.text);
}

} // namespace zr::ui
