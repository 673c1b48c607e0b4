#include "ui/formcontrols/boundnumberinput.h"

#include "config/fieldconstraints.h"
#include "config/fieldtext.h"

#include <QKeyEvent>
#include <QValidator>
#include <QRegularExpressionValidator>

namespace zr::ui {

BoundNumberInput::BoundNumberInput(config::ObservedConfig& formData, config::FieldKey key, QWidget* parent)
    : QLineEdit(parent)
{
    // Whole numbers only; nine digits stay inside int, and out-of-bounds values can still be typed.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), this));
    // Only a change of this field replaces the text: a value being typed outside the bounds
    // is not in the field, and must survive changes of other fields.
    m_binding.emplace(formData, key, [this] { showValue(); }, [this](bool editable) { setEnabled(editable); });
    connect(this, &QLineEdit::textEdited, this, &BoundNumberInput::onTextEdited);
}

std::optional<int> BoundNumberInput::typedValue() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void BoundNumberInput::onTextEdited(const QString& text)
{
    if (text.isEmpty()) {
        m_binding->write(nullptr);
        return;
    }
    const auto value = typedValue();
    if (!value)
        return; // a lone "-" while typing
    const auto bounds = config::numberBoundsOf(m_binding->record(), m_binding->key());
    if (config::clampToBounds(*value, bounds) == *value)
        m_binding->write(*value);
}

void BoundNumberInput::correctToBounds()
{
    const auto value = typedValue();
    if (!value) { // empty, or a lone "-", leaves the field without a value
        if (!text().isEmpty())
            setText({});
        m_binding->write(nullptr);
        return;
    }
    const int corrected = config::clampToBounds(*value, config::numberBoundsOf(m_binding->record(), m_binding->key()));
    if (corrected != *value || text() != QString::number(corrected))
        setText(QString::number(corrected));
    m_binding->write(corrected);
}

void BoundNumberInput::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_dropped.reset();
    // A context menu takes focus only for a moment; a control that became disabled takes no input.
    if (event->reason() == Qt::PopupFocusReason || !isEnabled())
        return;
    correctToBounds();
    emit focusLeft();
}

void BoundNumberInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        correctToBounds();
    // Shortcuts such as Ctrl+V may carry a printable text too; they are no typing.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool typing = !shortcut && !event->text().isEmpty() && event->text().front().isPrint();
    if (!typing) {
        m_dropped.reset();
        QLineEdit::keyPressEvent(event);
        return;
    }
    const DropPoint here {cursorPosition(), text()};
    if (!hasSelectedText() && m_dropped == here) {
        event->accept();
        return;
    }
    // The text the keystroke would make, checked before it is made.
    QString candidate = text();
    int position = cursorPosition();
    if (hasSelectedText()) {
        position = selectionStart();
        candidate.remove(position, selectedText().size());
    }
    candidate.insert(position, event->text());
    position += event->text().size();
    if (validator()->validate(candidate, position) == QValidator::Invalid) {
        m_dropped = hasSelectedText() ? std::nullopt : std::optional<DropPoint>(here);
        event->accept();
        return;
    }
    m_dropped.reset();
    QLineEdit::keyPressEvent(event);
}

void BoundNumberInput::showValue()
{
    const auto& value = m_binding->record().value(m_binding->key());
    const QString shown = value.is_number() ? QString::fromStdString(config::plainTextOf(value)) : QString();
    if (shown != text())
        setText(shown);
}

} // namespace zr::ui
