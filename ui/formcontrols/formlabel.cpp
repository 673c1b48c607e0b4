/*
 * Shows a caption whose colour, font and rounded corners come from a style sheet built out of the
 * members. Setters for these store their value and call restyle, which writes the whole sheet
 * anew. Alignment, height and minimum width are set on the widget directly and do not pass through
 * it.
 */
#include "ui/formcontrols/formlabel.h"
#include "ui/theme/theme.h"

namespace zr::ui {

namespace {

constexpr int kMinWidth = 10;

} // namespace

FormLabel::FormLabel(const QString& label, QWidget* parent) : QLabel(label, parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setFixedHeight(kControlHeight);
    setMinWidth(kMinWidth);
    setAccessibleName(label);
    restyle();
}

void FormLabel::setColor(const QString& color)
{
    m_color = color;
    restyle();
}

void FormLabel::setPosition(Position position)
{
    m_position = position;
    restyle();
}

void FormLabel::setMinWidth(int px)
{
    setMinimumWidth(px);
}

void FormLabel::setBold(bool bold)
{
    m_bold = bold;
    restyle();
}

void FormLabel::setFontSize(int px)
{
    m_fontSize = px;
    restyle();
}

// setStyleSheet replaces the previous sheet, so every property has to be written again even when
// one changed.
void FormLabel::restyle()
{
    const Position p = m_position;
    auto radius = [](bool rounded) { return rounded ? 4 : 0; };
    // Each position rounds the two corners on its side by 4 px: Left gives 4, 0, 4, 0 in the order
    // below, and Top gives 4, 4, 0, 0.
    const int topLeft = radius(p == Position::Left || p == Position::Top);
    const int topRight = radius(p == Position::Right || p == Position::Top);
    const int bottomLeft = radius(p == Position::Left || p == Position::Bottom);
    const int bottomRight = radius(p == Position::Right || p == Position::Bottom);
    // Each arg call fills the lowest place number left, so the calls must keep the order of %1 to
    // %7.
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 0 10px; font-size: %2px; font-weight: %3;"
                                 " border-top-left-radius: %4px; border-top-right-radius: %5px;"
                                 " border-bottom-left-radius: %6px; border-bottom-right-radius: %7px; }")
                      .arg(m_color)
                      .arg(m_fontSize)
                      .arg(m_bold ? QStringLiteral("bold") : QStringLiteral("normal"))
                      .arg(topLeft)
                      .arg(topRight)
                      .arg(bottomLeft)
                      .arg(bottomRight));
}

} // namespace zr::ui
