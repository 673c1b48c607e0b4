#include "ui/common/messagenotice.h"
#include "ui/theme/theme.h"

#include "ui/common/accessibleroles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTimer>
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

// The steady clock: a precise single-shot timer per receiver, its child, so that it goes with it.
// A coarse timer could end up to 5 % early or late, and tell that in the time left: held while
// the pointer rests and started again, the time left could then outgrow the notice's own.
class SteadyNoticeClock final : public NoticeClock {
public:
    using NoticeClock::NoticeClock;

    qint64 nowMs() const override { return m_sinceStart.elapsed(); }

    void wakeAt(QObject* receiver, qint64 atMs, std::function<void()> due) override
    {
        cancel(receiver);
        auto* timer = new QTimer(receiver);
        timer->setObjectName(QString::fromLatin1(kTimerName));
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, receiver, std::move(due));
        timer->start(static_cast<int>(std::max<qint64>(0, atMs - nowMs())));
    }

    void cancel(QObject* receiver) override
    {
        delete receiver->findChild<QTimer*>(QString::fromLatin1(kTimerName), Qt::FindDirectChildrenOnly);
    }

private:
    static constexpr char kTimerName[] = "noticeClockWake";
    QElapsedTimer m_sinceStart = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

} // namespace

NoticeClock& NoticeClock::of(QWidget* window)
{
    if (auto* clock = window->findChild<NoticeClock*>(QString(), Qt::FindDirectChildrenOnly))
        return *clock;
    return *new SteadyNoticeClock(window);
}

void NoticeClock::use(QWidget* window, NoticeClock* clock)
{
    for (NoticeClock* before : window->findChildren<NoticeClock*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (before != clock)
            delete before;
    }
    clock->setParent(window);
}

MessageNotice::MessageNotice(MessageKind kind, const QString& text, QWidget* window)
    : QWidget(window), m_kind(kind), m_text(text), m_textView(new QTextEdit(this)), m_clock(NoticeClock::of(window))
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
    // A click that selects nothing dismisses it, on the text as around it.
    m_textView->viewport()->installEventFilter(this);
    retranslate();
    expireIn(messageDurationMs(text));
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
    const QList<MessageNotice*> notices = noticesOf(window);
    int bottom = window->height() - kBottomOffset; // below the newest
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        MessageNotice* notice = *it;
        notice->fitTo(window->size());
        notice->move((window->width() - notice->width()) / 2, bottom - notice->height());
        bottom -= notice->height() + kStackGap;
    }
    // Over the window's views, the newest on top (and last among the window's children).
    for (MessageNotice* notice : notices)
        notice->raise();
}

int MessageNotice::remainingMs() const
{
    if (m_held)
        return 0;
    return static_cast<int>(std::max<qint64>(0, m_endsAtMs - m_clock.nowMs()));
}

void MessageNotice::expireIn(int ms)
{
    m_held = false;
    m_endsAtMs = m_clock.nowMs() + ms;
    m_clock.wakeAt(this, m_endsAtMs, [this] { deleteLater(); });
}

void MessageNotice::dismissIfClicked(QPoint from, QPoint to)
{
    if ((to - from).manhattanLength() >= QApplication::startDragDistance() || m_textView->textCursor().hasSelection())
        return;
    // Hidden at once; Esc then takes the one before it.
    hide();
    deleteLater();
}

void MessageNotice::retranslate()
{
    const QString hint = tr("单击关闭");
    setToolTip(hint);
    m_textView->viewport()->setToolTip(hint);
}

void MessageNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MessageNotice::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void MessageNotice::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dismissIfClicked(m_pressedAt, event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void MessageNotice::fitTo(QSize windowSize)
{
    const int widest = std::max(kNarrowestText, windowSize.width() - 2 * kSideMargin - kTextX - kPaddingX);
    const int textWidth = std::min(m_naturalTextWidth, widest);
    int textHeight = static_cast<int>(std::ceil(laidOut(m_text, font(), textWidth)->size().height()));
    // A text taller than the window scrolls inside the notice.
    const int tallest = std::max(QFontMetrics(font()).height(), windowSize.height() - 2 * kBottomOffset - 2 * kPaddingY);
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
    if (watched == m_textView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // After the view has ended its selection.
            const QPoint releasedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QPoint pressedAt = m_pressedAt;
            QTimer::singleShot(0, this, [this, pressedAt, releasedAt] { dismissIfClicked(pressedAt, releasedAt); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MessageNotice::enterEvent(QEnterEvent* event)
{
    // The user is reading or selecting: the time stands still.
    if (!m_held) {
        m_heldRemainingMs = remainingMs();
        m_held = true;
        m_clock.cancel(this);
    }
    QWidget::enterEvent(event);
}

void MessageNotice::leaveEvent(QEvent* event)
{
    if (m_held)
        expireIn(std::max(m_heldRemainingMs, kAfterHoverMs));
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
