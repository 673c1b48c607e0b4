/*
 * Turns descriptors and JSON values into display text; formTextOf handles numbers of fields with
 * options itself and leaves the rest to plainTextOf.
 */
#include "config/fieldtext.h"

#include <fmt/format.h>

namespace zr::config {

std::string fieldNameInMessages(const FieldDescriptor& field)
{
    if (field.caption.empty() || field.caption == field.key.name())
        return field.key.str();
    return fmt::format("{} ({})", field.key.name(), field.caption);
}

std::string plainTextOf(const FieldValue& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<std::string>();
    // Integers come before the is_number test, which they also pass, so large ones are not rounded
    // through a double.
    if (value.is_number_integer())
        return fmt::format("{}", value.get<long long>());
    if (value.is_number())
        return fmt::format("{}", value.get<double>());
    // Invalid UTF-8 is replaced; the default handler would throw.
    return value.dump(-1, ' ', false, FieldValue::error_handler_t::replace);
}

std::string formTextOf(const FieldDescriptor& field, const FieldValue& value)
{
    if (!field.options.empty() && value.is_number())
        return labelOf(field.options, value.get<int>());
    return plainTextOf(value);
}

} // namespace zr::config
