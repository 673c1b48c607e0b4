/*
 * Shows rich text in a child label of the window. The constructor settles the size once, and
 * showLeftOf then only places, shows and raises it.
 */
#include "ui/formcontrols/richtooltip.h"
#include "ui/theme/theme.h"

#include <algorithm>

namespace zr::ui {

RichTooltip::RichTooltip(const QString& richText, QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("richTooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::RichText);
    setText(richText);
    setStyleSheet(QStringLiteral("QLabel#richTooltip { background: %1; color: %2; border: 2px solid %3;"
                                 " border-radius: 4px; padding: 8px 10px; font-size: %4px; }")
                      .arg(QLatin1String(kTooltipColour), QLatin1String(kTextColour), QLatin1String(kTooltipBorderColour),
                           QString::number(kCaptionTextSize)));
    setMaximumWidth(kMaxWidth);
    adjustSize();
    // The maximum width has already capped adjustSize, so reaching it means the text may need more
    // room.
    if (width() >= kMaxWidth) { // wider lines wrap at the limit
        setWordWrap(true);
        resize(kMaxWidth, heightForWidth(kMaxWidth));
    }
    hide();
}

void RichTooltip::showLeftOf(QWidget* anchor)
{
    QWidget* window = parentWidget();
    const QRect target(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    // With the anchor at 300 and a width of 200, x is 92; an anchor at 100 would give -108, so x
    // becomes 0.
    const int x = std::max(0, target.left() - kGap - width());
    // std::clamp needs an upper bound no lower than 0, hence the inner max when the tooltip is
    // taller than the window.
    const int y = std::clamp(target.center().y() - height() / 2, 0, std::max(0, window->height() - height()));
    move(x, y);
    show();
    raise();
}

} // namespace zr::ui
