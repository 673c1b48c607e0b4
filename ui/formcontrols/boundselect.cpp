#include "boundselect.h"

#include "fieldconstraints.h"
#include "selectarrow.h"

#include <QPainter>

namespace zr::ui {

BoundSelect::BoundSelect(config::ObservedConfig& formData, config::FieldKey key, config::OptionTable options,
                         QWidget* parent)
    : QComboBox(parent), m_formData(formData), m_key(key)
{
    for (const auto& entry : options)
        addItem(QString::fromUtf8(entry.label.data(), qsizetype(entry.label.size())), entry.value);
    showValue();
    showEditable();
    // `activated` comes from the user only, so values the program writes are never written back.
    connect(this, &QComboBox::activated, this, &BoundSelect::onActivated);
    // Every field: the enable rules read the modes, not this field.
    m_subscription = m_formData.observe({}, [this](const config::ObservedConfig::ChangedKeys& changed) {
        if (changed.contains(m_key.name()))
            showValue();
        showEditable();
    });
}

void BoundSelect::setChoiceHandler(std::function<void(int value)> handler)
{
    m_choiceHandler = std::move(handler);
}

void BoundSelect::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(selectArrowRect(*this), selectArrow(devicePixelRatioF()));
}

void BoundSelect::onActivated(int index)
{
    const int value = itemData(index).toInt();
    if (m_choiceHandler)
        m_choiceHandler(value);
    else
        m_formData.set(m_key, value);
    // A write of the value already held changes nothing, so the shown entry is set here too.
    showValue();
    emit chosen(value);
}

void BoundSelect::showValue()
{
    const auto value = m_formData.record().number(m_key);
    const int index = value ? findData(*value) : -1;
    if (index != currentIndex())
        setCurrentIndex(index); // a value the table lacks shows no entry
}

void BoundSelect::showEditable()
{
    setEnabled(config::isFieldEditable(m_formData.record(), m_key));
}

} // namespace zr::ui
