/*
 * Shows a name and a length as two centred labels, one above the other, and paints the fill,
 * border and dividing bar itself. The constructor's layout leaves a gap between the labels, and
 * paintEvent reads the name label's geometry to put the bar there, so both rely on kBorder and
 * kBarHeight. The labels are the only store of the two texts.
 */
#include "ui/formcontrols/fieldbox.h"

#include "ui/theme/metrics.h"
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

const QColor kInk(0x34, 0x34, 0x34);
const QColor kFill(QStringLiteral("aqua"));
constexpr int kBorder = 1;
constexpr int kBarHeight = 2;
constexpr int kLabelSpace = 5;

} // namespace

FieldBox::FieldBox(const QString& label, const QString& length, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_length(new QLabel(length, this))
{
    setObjectName(label);
    setAccessibleName(label);
    setAccessibleDescription(length);
    // The row shares its width equally, whatever the texts need.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    QFont labelFont = font();
    labelFont.setPixelSize(kCaptionTextSize);
    labelFont.setBold(true);
    m_label->setFont(labelFont);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, kInk);
    m_label->setPalette(labelPalette);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setContentsMargins(0, kLabelSpace, 0, kLabelSpace);

    QFont lengthFont = font();
    lengthFont.setPixelSize(kCaptionTextSize);
    m_length->setFont(lengthFont);
    m_length->setAlignment(Qt::AlignCenter);
    // An empty length text must not make the box shorter than its neighbours.
    m_length->setMinimumHeight(QFontMetrics(lengthFont).height());

    auto* layout = new QVBoxLayout(this);
    // The margin equals the border's thickness, so the labels start inside the lines that
    // paintEvent draws.
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addSpacing(kBarHeight); // the bar, painted below
    layout->addWidget(m_length);
}

QString FieldBox::label() const
{
    return m_label->text();
}

QString FieldBox::length() const
{
    return m_length->text();
}

void FieldBox::setLength(const QString& length)
{
    m_length->setText(length);
    // The description is a copy of the text and does not follow the label.
    setAccessibleDescription(length);
}

void FieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // The fill covers everything, so it must come before the bar and the border. QRect::bottom()
    // is the last row inside the label: with the label at y 1 and 20 px high it is 20, and the bar
    // takes rows 21 and 22.
    painter.fillRect(r, kFill);
    // The bar spans the full width between the name and the length.
    painter.fillRect(QRect(0, m_label->geometry().bottom() + 1, r.width(), kBarHeight), kInk);
    painter.fillRect(QRect(0, 0, r.width(), kBorder), kInk);
    painter.fillRect(QRect(0, r.height() - kBorder, r.width(), kBorder), kInk);
    painter.fillRect(QRect(0, 0, kBorder, r.height()), kInk);
    painter.fillRect(QRect(r.width() - kBorder, 0, kBorder, r.height()), kInk);
}

} // namespace zr::ui
