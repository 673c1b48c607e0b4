/*
 * Turns one entry of the field table into a complete row: a field with options gets a select, one
 * without gets a number input, and either is handed formData and the key.
 */
#include "ui/formcontrols/fieldcell.h"

#include "ui/formcontrols/boundnumberinput.h"
#include "ui/formcontrols/boundselect.h"
#include "ui/formcontrols/fieldrow.h"
#include "config/fieldtable.h"

namespace zr::ui {

namespace {

QString qtext(std::string_view text)
{
    // A string_view need not end in a null character, so its size goes along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

FieldRow* makeFieldCell(config::ObservedConfig& formData, config::FieldKey key, QWidget* parent)
{
    const config::FieldDescriptor& field = config::descriptorOf(key);
    auto* row = new FieldRow(qtext(field.caption), qtext(field.unit), parent);
    if (!field.options.empty())
        row->setControl(new BoundSelect(formData, key, field.options, row));
    else
        row->setControl(new BoundNumberInput(formData, key, row));
    return row;
}

} // namespace zr::ui
