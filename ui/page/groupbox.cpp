#include "ui/page/groupbox.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace zr::ui {

namespace {

constexpr int kFrameMarginTop = 5;

// Room above the frame's top margin for the part of the title, centred on the upper border,
// that stands above the box: no more than the title needs.
int titleOverhang(const QLabel& title)
{
    return std::max(0, (title.height() + 1) / 2 - kFrameMarginTop);
}

} // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent)
    : QWidget(parent), m_frame(new QFrame(this)), m_title(new QLabel(title, this)), m_frameLayout(new QVBoxLayout(m_frame))
{
    setObjectName(title);
    setAccessibleName(title);
    m_title->setObjectName(QStringLiteral("groupBoxTitle")); // styled by the theme
    m_title->adjustSize();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kGroupPaddingX, titleOverhang(*m_title), kGroupPaddingX, 1);
    outer->setSpacing(0);
    outer->addSpacing(kFrameMarginTop);
    outer->addWidget(m_frame);

    m_frame->setObjectName(QStringLiteral("groupBoxFrame")); // its border comes from the theme
    m_frameLayout->setContentsMargins(kGroupPaddingX, m_paddingTop, kGroupPaddingX, m_paddingBottom);
    m_frameLayout->setAlignment(Qt::AlignCenter);

    m_title->raise();
    placeTitle();
}

void GroupBox::setContent(QWidget* content)
{
    if (m_content)
        m_frameLayout->removeWidget(m_content);
    m_content = content;
    m_frameLayout->addWidget(content, 0, Qt::AlignCenter);
}

void GroupBox::setPaddingTop(int px)
{
    m_paddingTop = px;
    m_frameLayout->setContentsMargins(kGroupPaddingX, m_paddingTop, kGroupPaddingX, m_paddingBottom);
}

void GroupBox::setPaddingBottom(int px)
{
    m_paddingBottom = px;
    m_frameLayout->setContentsMargins(kGroupPaddingX, m_paddingTop, kGroupPaddingX, m_paddingBottom);
}

void GroupBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTitle();
}

void GroupBox::placeTitle()
{
    // Centred on the frame's upper border, 20 px from the box's left edge.
    const int borderY = titleOverhang(*m_title) + kFrameMarginTop;
    m_title->move(20, borderY - m_title->height() / 2);
    m_title->raise();
}

} // namespace zr::ui
