#pragma once
// A field as people see it: its name in a message, and its value as the form shows it.
#include "config/fieldtable.h"

#include <string>

namespace zr::config {

// The key, followed by the control's caption where it has one: "txLen (TxLength)".
std::string fieldNameInMessages(const FieldDescriptor& field);

// The value itself, as the configuration list and the number inputs show it: the text, the
// number, true or false, compact JSON for a list; empty for a field without a value.
std::string plainTextOf(const FieldValue& value);

// The value as the field's control shows it: the option's label for a select (empty for a
// value the table lacks), the number for a number input, the text for a hex text; empty
// for a field without a value. Lists and booleans show as compact JSON.
std::string formTextOf(const FieldDescriptor& field, const FieldValue& value);

} // namespace zr::config
