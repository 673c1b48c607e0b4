#include "fieldcell.h"

#include "boundnumberinput.h"
#include "boundselect.h"
#include "fieldrow.h"
#include "fieldtable.h"

namespace zr::ui {

namespace {

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

FieldRow* makeFieldCell(config::ObservedConfig& formData, config::FieldKey key, QWidget* parent)
{
    const config::FieldDescriptor& field = config::descriptorOf(key);
    QWidget* control = nullptr;
    if (!field.options.empty())
        control = new BoundSelect(formData, key, field.options);
    else
        control = new BoundNumberInput(formData, key);
    return new FieldRow(qtext(field.caption), control, qtext(field.unit), parent);
}

} // namespace zr::ui
