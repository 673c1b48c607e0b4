#include "ui/formcontrols/helpicon.h"

#include "ui/theme/colours.h"
#include "ui/theme/metrics.h"
#include "ui/formcontrols/richtooltip.h"

#include <QPainter>
#include <QTextDocumentFragment>

namespace zr::ui {

HelpIcon::HelpIcon(const QString& richText, QWidget* parent) : QWidget(parent), m_richText(richText)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    setAccessibleDescription(QTextDocumentFragment::fromHtml(richText).toPlainText());
}

HelpIcon::~HelpIcon()
{
    delete m_tooltip; // it lives in the window, which may outlast the icon
}

void HelpIcon::setRichText(const QString& richText)
{
    m_richText = richText;
    setAccessibleDescription(QTextDocumentFragment::fromHtml(richText).toPlainText());
    // Made anew on the next showing. It goes later: the language change that brings the new
    // text may still be on its way to it.
    if (m_tooltip) {
        m_tooltip->hide();
        m_tooltip->deleteLater();
        m_tooltip = nullptr;
    }
}

RichTooltip* HelpIcon::tooltip() const
{
    return m_tooltip;
}

void HelpIcon::showHelp()
{
    if (!m_tooltip)
        m_tooltip = new RichTooltip(m_richText, window());
    m_tooltip->showLeftOf(this);
}

void HelpIcon::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    showHelp();
}

void HelpIcon::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showHelp();
    update();
}

void HelpIcon::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_tooltip)
        m_tooltip->hide();
    update();
}

void HelpIcon::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_tooltip)
        m_tooltip->hide();
}

void HelpIcon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_tooltip)
        m_tooltip->hide();
}

void HelpIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The focus shows in the kit's primary colour.
    const QColor colour = hasFocus() ? QColor(kPrimaryColour) : QColor(0x99, 0x99, 0x99);
    p.setPen(QPen(colour, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QFont f = font();
    f.setPixelSize(kSmallTextSize);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace zr::ui
