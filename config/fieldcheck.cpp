/*
 * Checks one JSON value against its field's descriptor and gives back a message to show the user,
 * or nothing when the value is accepted. Emptiness is settled first, then the field's kind picks
 * the check. Number and flag fields pass through `wholeNumberOf`, which yields an int or the
 * reason there is none, before choices or bounds are looked at. The functions keep no state and
 * leave the value as it is.
 */
#include "config/fieldcheck.h"

#include "config/hexbyte.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zr::config {

namespace {

// Lists the choices for a message in table order, in the form "0 (Off), 1 (On)".
std::string choicesOf(OptionTable table)
{
    std::string text;
    for (const auto& entry : table) {
        if (!text.empty())
            text += ", ";
        text += fmt::format("{} ({})", entry.value, entry.label);
    }
    return text;
}

bool inTable(OptionTable table, int value)
{
    return std::any_of(table.begin(), table.end(), [&](const OptionEntry& e) { return e.value == value; });
}

std::optional<std::string> problemWithNumber(const FieldDescriptor& field, const FieldValue& value)
{
    const Result<int> number = wholeNumberOf(value);
    if (!number)
        return number.error();
    // A table of options decides alone: bounds and `multipleOf` are not looked at for such a
    // field.
    if (!field.options.empty()) {
        if (!inTable(field.options, *number))
            return fmt::format("{} is not a valid choice, expected one of {}", *number, choicesOf(field.options));
        return std::nullopt;
    }
    // Both bounds are inclusive and either may be missing, which the message shows as "any": with
    // a minimum of 0 and no maximum, -1 is "out of range, expected 0 to any".
    const NumberBounds& b = field.bounds;
    if ((b.min && *number < *b.min) || (b.max && *number > *b.max)) {
        const auto bound = [](std::optional<int> b) { return b ? fmt::format("{}", *b) : std::string("any"); };
        return fmt::format("{} is out of range, expected {} to {}", *number, bound(b.min), bound(b.max));
    }
    // `multipleOf` must not be 0, since the remainder would be undefined; 1 accepts every whole
    // number. With 250, 500 passes and 300 leaves 50 and is refused.
    if (*number % field.multipleOf != 0)
        return fmt::format("{} is not a multiple of {}", *number, field.multipleOf);
    return std::nullopt;
}

std::optional<std::string> problemWithHexText(const FieldValue& value)
{
    if (!value.is_string())
        return fmt::format("expected a hex byte text, got {} ({})", kindOfValue(value), shownInMessage(value));
    const auto& text = value.get_ref<const std::string&>();
    if (!text.empty() && !parseHexByte(text))
        return fmt::format("{} is not a byte, expected one or two hex digits", shownInMessage(value));
    return std::nullopt;
}

// Without a value: null, or an empty text where the field holds a text.
bool isEmpty(const FieldDescriptor& field, const FieldValue& value)
{
    // An empty text counts as no value only in these two kinds. In a number field it goes on to
    // the number check and is refused there as a text.
    const bool holdsText = field.kind == FieldKind::HexText || field.kind == FieldKind::Text;
    return value.is_null() || (holdsText && value.is_string() && value.get_ref<const std::string&>().empty());
}

} // namespace

std::optional<std::string> problemWithValue(const FieldDescriptor& field, const FieldValue& value)
{
    // Must come before the switch: the checks below would report a null as the wrong kind, even
    // where the field may be empty.
    if (isEmpty(field, value)) {
        if (field.canBeEmpty)
            return std::nullopt;
        return std::string(field.kind == FieldKind::Number || field.kind == FieldKind::Flag
                               ? "has no value (the field was left empty); enter a number"
                               : "has no value");
    }
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::Flag:
        return problemWithNumber(field, value);
    case FieldKind::HexText:
        return problemWithHexText(value);
    case FieldKind::Boolean:
        if (!value.is_boolean())
            return fmt::format("expected true or false, got {} ({})", kindOfValue(value), shownInMessage(value));
        return std::nullopt;
    case FieldKind::Text:
        if (!value.is_string())
            return fmt::format("expected a text, got {} ({})", kindOfValue(value), shownInMessage(value));
        return std::nullopt;
    case FieldKind::List:
        if (!value.is_array())
            return fmt::format("expected a list, got {} ({})", kindOfValue(value), shownInMessage(value));
        return std::nullopt;
    }
    return std::nullopt;
}

// Accepts a float without a fraction, so 3.0 gives 3 while 3.5 is an error. Booleans are not
// numbers here.
Result<int> wholeNumberOf(const FieldValue& value)
{
    if (!value.is_number())
        return Error(fmt::format("expected a number, got {} ({})", kindOfValue(value), shownInMessage(value)));
    const double number = value.get<double>();
    if (value.is_number_float() && number != std::floor(number))
        return Error(fmt::format("{} is not a whole number", shownInMessage(value)));
    // The range is checked before the casts, because converting a double that does not fit an int
    // is undefined. A double holds every int exactly, so the limits compare correctly: 2147483647
    // passes and 2147483648 does not.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
        || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max()))
        return Error(fmt::format("{} is out of range", shownInMessage(value)));
    return value.is_number_integer() ? static_cast<int>(value.get<std::int64_t>()) : static_cast<int>(number);
}

std::string shownInMessage(const FieldValue& value)
{
    // Compact JSON on one line, in which a text keeps its quotes. The `replace` handler puts a
    // substitute character for invalid UTF-8, where the default would throw while a message is
    // being built.
    std::string text = value.dump(-1, ' ', false, FieldValue::error_handler_t::replace);
    constexpr std::size_t kLimit = 40;
    // The limit counts bytes of the dump: 40 are shown whole, 41 become the first 40 and three
    // dots.
    if (text.size() > kLimit)
        text = text.substr(0, kLimit) + "...";
    return text;
}

std::string kindOfValue(const FieldValue& value)
{
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

} // namespace zr::config
