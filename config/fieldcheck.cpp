/*
 * Checks one JSON value against its field's descriptor and answers with the first problem found,
 * or with nothing when the value may stand. An empty value is settled before the field's kind
 * picks a check, so the checks behind it meet a value that is there. Numbers pass through a strict
 * conversion to `int` before they are compared with choices, bounds or step. Problems carry an id
 * and parts instead of finished sentences, with the offending value quoted as JSON. No state is
 * kept between calls, and the value is left as it is.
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

// Entries 0 "Off" and 1 "On" would give "0 (Off), 1 (On)".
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

std::optional<Problem> problemWithNumber(const FieldDescriptor& field, const FieldValue& value)
{
    const auto number = wholeNumberOf(value);
    if (!number)
        return number.error();
    // A table of choices decides alone: bounds and `multipleOf` are not looked at for such a
    // field.
    if (!field.options.empty()) {
        if (!inTable(field.options, *number))
            return problemOf(ProblemId::NotAChoice, *number, choicesOf(field.options));
        return std::nullopt;
    }
    const NumberBounds& b = field.bounds;
    // Both ends are inclusive, and an end that is not set limits nothing.
    if ((b.min && *number < *b.min) || (b.max && *number > *b.max)) {
        // Both ends are parts, so that an open end is the word "any" in the reader's language.
        const auto bound = [](std::optional<int> b) {
            return b ? verbatim(std::to_string(*b)) : problemOf(ProblemId::AnyBound);
        };
        const Problem problem = withParts(problemOf(ProblemId::OutOfBounds, *number), {bound(b.min), bound(b.max)});
        return problem;
    }
    // With a step of 250, 500 and 0 pass, while 300 leaves 50 and is refused. `multipleOf` must
    // not be 0, as the remainder would be undefined; 1 accepts every whole number.
    if (*number % field.multipleOf != 0)
        return problemOf(ProblemId::NotMultipleOf, *number, field.multipleOf);
    return std::nullopt;
}

std::optional<Problem> problemWithHexText(const FieldValue& value)
{
    if (!value.is_string())
        return expectedKind(ProblemId::ExpectedHexText, value);
    const auto& text = value.get_ref<const std::string&>();
    if (!text.empty() && !parseHexByte(text))
        return problemOf(ProblemId::NotHexByte, shownInMessage(value));
    return std::nullopt;
}

// Without a value: null, or an empty text where the field holds a text.
bool isEmpty(const FieldDescriptor& field, const FieldValue& value)
{
    // An empty text in a number field is not empty here: it goes on to the number check and is
    // refused as the wrong kind. An empty list likewise counts as a value.
    const bool holdsText = field.kind == FieldKind::HexText || field.kind == FieldKind::Text;
    return value.is_null() || (holdsText && value.is_string() && value.get_ref<const std::string&>().empty());
}

} // namespace

std::optional<Problem> problemWithValue(const FieldDescriptor& field, const FieldValue& value)
{
    if (isEmpty(field, value)) {
        if (field.canBeEmpty)
            return std::nullopt;
        return problemOf(field.kind == FieldKind::Number || field.kind == FieldKind::Flag ? ProblemId::NoValueEnterNumber
                                                                                           : ProblemId::NoValue);
    }
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::Flag:
        return problemWithNumber(field, value);
    case FieldKind::HexText:
        return problemWithHexText(value);
    case FieldKind::Boolean:
        if (!value.is_boolean())
            return expectedKind(ProblemId::ExpectedBoolean, value);
        return std::nullopt;
    case FieldKind::Text:
        if (!value.is_string())
            return expectedKind(ProblemId::ExpectedText, value);
        return std::nullopt;
    case FieldKind::List:
        if (!value.is_array())
            return expectedKind(ProblemId::ExpectedList, value);
        return std::nullopt;
    }
    // A kind added without a case of its own would end here, and any value that is not null would
    // pass.
    return std::nullopt;
}

std::expected<int, Problem> wholeNumberOf(const FieldValue& value)
{
    if (!value.is_number())
        return std::unexpected(expectedKind(ProblemId::ExpectedNumber, value));
    const double number = value.get<double>();
    // 250.0 is taken as 250 and 2.5 is refused. NaN, unequal even to itself, is refused here too;
    // an infinity passes this test and fails the range below.
    if (value.is_number_float() && number != std::floor(number))
        return std::unexpected(problemOf(ProblemId::NotWholeNumber, shownInMessage(value)));
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
        || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max()))
        return std::unexpected(problemOf(ProblemId::NumberOutOfRange, shownInMessage(value)));
    // The range test must come first: the casts are only sure to keep the value once it fits an
    // `int`.
    return value.is_number_integer() ? static_cast<int>(value.get<std::int64_t>()) : static_cast<int>(number);
}

std::string shownInMessage(const FieldValue& value)
{
    // Compact, on one line. The `replace` handler matters: by default `dump` throws on invalid
    // UTF-8, and a bad value would then raise an exception in place of its problem.
    std::string text = value.dump(-1, ' ', false, FieldValue::error_handler_t::replace);
    constexpr std::size_t kLimit = 40;
    if (text.size() > kLimit)
        text = text.substr(0, kLimit) + "...";
    return text;
}

Problem kindOfValue(const FieldValue& value)
{
    if (value.is_boolean())
        return problemOf(ProblemId::KindBoolean);
    if (value.is_number())
        return problemOf(ProblemId::KindNumber);
    if (value.is_string())
        return problemOf(ProblemId::KindText);
    if (value.is_array())
        return problemOf(ProblemId::KindList);
    if (value.is_object())
        return problemOf(ProblemId::KindObject);
    return problemOf(ProblemId::KindNull);
}

Problem expectedKind(ProblemId id, const FieldValue& value)
{
    return withParts(problemOf(id, shownInMessage(value)), {kindOfValue(value)});
}

} // namespace zr::config
