#pragma once
// A form cell made from the field table: the field's caption, a select over its option
// table or a number input within its bounds, and its unit.
#include "config/fieldkey.h"

class QWidget;

namespace zr::config {
class ObservedConfig;
}

namespace zr::ui {

class FieldRow;

FieldRow* makeFieldCell(config::ObservedConfig& formData, config::FieldKey key, QWidget* parent = nullptr);

} // namespace zr::ui
