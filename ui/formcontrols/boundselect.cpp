#include "ui/formcontrols/boundselect.h"

#include "ui/formcontrols/selectarrow.h"
#include "ui/common/accessibleroles.h"

#include <QPainter>

namespace zr::ui {

BoundSelect::BoundSelect(config::ObservedConfig& formData, config::FieldKey key, config::OptionTable options,
                         QWidget* parent)
    : QComboBox(parent)
{
    // Named by its caption for a screen reader, not by the entry it shows.
    ensureAccessibleRoles();
    for (const auto& entry : options)
        addItem(QString::fromUtf8(entry.label.data(), qsizetype(entry.label.size())), entry.value);
    m_binding.emplace(formData, key, [this] { showValue(); }, [this](bool editable) { setEnabled(editable); });
    // `activated` comes from the user only, so values the program writes are never written back.
    connect(this, &QComboBox::activated, this, &BoundSelect::onActivated);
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
        m_binding->write(value);
    // A write of the value already held changes nothing, so the shown entry is set here too.
    showValue();
    emit chosen(value);
}

void BoundSelect::showValue()
{
    const auto value = m_binding->record().number(m_binding->key());
    const int index = value ? findData(*value) : -1;
    if (index != currentIndex())
        setCurrentIndex(index); // a value the table lacks shows no entry
}

} // namespace zr::ui
