#pragma once
// Checks a field's value as a JSON document carries it, against the field table: kind,
// emptiness, option table, bounds, steps and hex bytes. The service's request parser and
// the configuration files use it, so both refuse the same values with the same words.
#include "config/fieldtable.h"
#include "config/problem.h"

#include <expected>
#include <optional>
#include <string>

namespace zr::config {

// The problem with a value, or nothing when the field may hold it. A hex text is checked
// as text; lists are checked only for being lists, their shape is the reader's concern.
std::optional<Problem> problemWithValue(const FieldDescriptor& field, const FieldValue& value);

// A whole JSON number that fits an int ("2402.0" is whole); the problem otherwise.
std::expected<int, Problem> wholeNumberOf(const FieldValue& value);

// A value as a message shows it: its JSON text, cut short so that a huge value cannot
// flood the message.
std::string shownInMessage(const FieldValue& value);

// "a number", "a text", "a list", ...: what a value is, for messages.
Problem kindOfValue(const FieldValue& value);

// "expected a number, got a text ("x")" and its like: `id` takes the value shown and its kind.
Problem expectedKind(ProblemId id, const FieldValue& value);

} // namespace zr::config
