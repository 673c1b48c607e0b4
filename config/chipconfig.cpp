/*
 * Keeps the fields in a vector sorted by the field table, with unknown keys at the end. Lookups
 * are linear searches by name, the typed readers go through value(), and setNamed keeps both the
 * order and the single entry per name that toJson relies on.
 */
#include "config/chipconfig.h"

#include <algorithm>

namespace zr::config {

namespace {

// The position of a key in the record's order; unknown keys go after every known one.
std::size_t rankOf(std::string_view name)
{
    const auto table = fieldTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const FieldDescriptor& f) { return f.key == name; });
    // An unknown name gives the table's size, a rank above that of each known key.
    return static_cast<std::size_t>(it - table.begin());
}

} // namespace

ChipConfig ChipConfig::withDefaults()
{
    ChipConfig c;
    // Appending is enough to keep the record's order here, because the table itself is walked in
    // order.
    for (const FieldDescriptor& field : fieldTable()) {
        if (field.defaultValue)
            c.m_fields.emplace_back(field.key.str(), *field.defaultValue);
    }
    return c;
}

bool ChipConfig::hasNamed(std::string_view name) const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.first == name; });
}

const FieldValue& ChipConfig::valueNamed(std::string_view name) const
{
    // Returned by reference, so it has to outlive the call.
    static const FieldValue absent;
    for (const auto& [held, value] : m_fields) {
        if (held == name)
            return value;
    }
    return absent;
}

void ChipConfig::setNamed(std::string_view name, FieldValue value)
{
    for (auto& [held, current] : m_fields) {
        if (held == name) {
            current = std::move(value);
            return;
        }
    }
    // A new key takes its place in the record's order; unknown keys keep their arrival order.
    const std::size_t rank = rankOf(name);
    // Inserts before the first higher rank: with table keys a, b, c and a record of a and c,
    // setting b (rank 1) lands before c (rank 2). An unknown key finds no higher rank and goes
    // last.
    const auto at = std::find_if(m_fields.begin(), m_fields.end(),
                                 [&](const auto& f) { return rankOf(f.first) > rank; });
    m_fields.insert(at, {std::string(name), std::move(value)});
}

void ChipConfig::eraseNamed(std::string_view name)
{
    std::erase_if(m_fields, [&](const auto& f) { return f.first == name; });
}

std::optional<int> ChipConfig::number(FieldKey key) const
{
    const FieldValue& v = value(key);
    if (v.is_number_integer())
        return v.get<int>();
    // A fraction is cut toward zero: 2.9 reads as 2.
    if (v.is_number())
        return static_cast<int>(v.get<double>());
    return std::nullopt;
}

int ChipConfig::numberOr(FieldKey key, int fallback) const
{
    return number(key).value_or(fallback);
}

std::string ChipConfig::text(FieldKey key) const
{
    const FieldValue& v = value(key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

nlohmann::ordered_json ChipConfig::toJson() const
{
    auto object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : m_fields)
        object[name] = nlohmann::ordered_json(value);
    return object;
}

} // namespace zr::config
