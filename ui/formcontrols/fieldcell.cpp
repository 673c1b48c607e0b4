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
    auto* row = new FieldRow(qtext(field.caption), qtext(field.unit), parent);
    if (!field.options.empty())
        row->setControl(new BoundSelect(formData, key, field.options, row));
    else
        row->setControl(new BoundNumberInput(formData, key, row));
    return row;
}

} // namespace zr::ui
