#include "ui/formcontrols/fieldrow.h"
#include "ui/theme/theme.h"

#include "ui/formcontrols/formlabel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace zr::ui {

namespace {

constexpr int kCaptionMinWidth = 90;

} // namespace

FieldRow::FieldRow(const QString& caption, const QString& unit, QWidget* parent)
    : QWidget(parent)
    , m_caption(new FormLabel(caption, this))
    , m_unitArea(new QWidget(this))
    , m_unitText(new QLabel(unit, m_unitArea))
    , m_unitLayout(new QHBoxLayout(m_unitArea))
    , m_rowLayout(new QHBoxLayout(this))
{
    setObjectName(caption + QStringLiteral("Cell"));
    m_caption->setMinWidth(kCaptionMinWidth);
    m_caption->setBold(true);
    m_caption->setFontSize(kCaptionTextSize);

    m_unitArea->setObjectName(caption + QStringLiteral("Unit"));
    m_unitArea->setFixedSize(kUnitWidth, kUnitHeight);
    m_unitLayout->setContentsMargins(kItemGap, 0, 0, 0);
    m_unitLayout->setSpacing(0);
    m_unitText->setObjectName(QStringLiteral("unitText")); // styled by the theme
    m_unitText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_unitLayout->addWidget(m_unitText);

    m_rowLayout->setContentsMargins(0, 0, 0, kItemGap); // the cell keeps room free below
    m_rowLayout->setSpacing(0);
    m_rowLayout->addWidget(m_caption);
    m_rowLayout->addWidget(m_unitArea);
}

void FieldRow::setControl(QWidget* control)
{
    Q_ASSERT(!m_control && control->parentWidget() == this);
    m_control = control;
    const QString& caption = m_caption->text();
    control->setObjectName(caption);
    control->setAccessibleName(caption);
    // The caption labels the control: a screen reader finds it through the label relation.
    m_caption->setBuddy(control);
    // The list a select opens is named after it as well.
    if (auto* select = qobject_cast<QComboBox*>(control))
        select->view()->setAccessibleName(caption);
    control->setMinimumWidth(0);
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    control->setFixedHeight(kControlHeight);
    m_rowLayout->insertWidget(1, control, 1);
    // Children are read in order for Tab: the unit area with its help goes after the control.
    m_unitArea->raise();
}

void FieldRow::setUnitWidget(QWidget* widget)
{
    // A hidden label stays in the layout but takes up no room there.
    m_unitText->hide();
    widget->setParent(m_unitArea);
    m_unitLayout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace zr::ui
