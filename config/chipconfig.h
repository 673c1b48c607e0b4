#pragma once
// The configuration record: a flat set of named fields whose names are the JSON keys
// of the export. Held as key-value pairs in the field table's key order, so that the record
// and the request come out the same way every time.
#include "config/fieldkey.h"
#include "config/fieldtable.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr::config {

class ChipConfig final {
public:
    // The default field set; the late keys (`trxMode`, `is_def`, the display texts
    // and `txAddr`) are absent until they are written.
    static ChipConfig withDefaults();

    bool has(FieldKey key) const { return hasNamed(key.name()); }
    // The field's value; null when the record does not hold the key.
    const FieldValue& value(FieldKey key) const { return valueNamed(key.name()); }
    // Writes a field; a key the record does not hold yet is added.
    void set(FieldKey key, FieldValue value) { setNamed(key.name(), std::move(value)); }

    // The same by a name that comes from a document or another record, which may be one
    // the field table lacks; such keys go after every known one, in arrival order.
    bool hasNamed(std::string_view name) const;
    const FieldValue& valueNamed(std::string_view name) const;
    void setNamed(std::string_view name, FieldValue value);
    // Removes a field by name; nothing happens when the record does not hold it.
    void eraseNamed(std::string_view name);

    // A number field's value; nothing when it is absent, emptied (null) or not a number.
    std::optional<int> number(FieldKey key) const;
    // The same, counting a field without a value as `fallback`.
    int numberOr(FieldKey key, int fallback) const;
    // A text field's value; the empty text when it is absent or not a text.
    std::string text(FieldKey key) const;

    const std::vector<std::pair<std::string, FieldValue>>& fields() const { return m_fields; }

    // The record as one JSON object, keys in the record's order.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const ChipConfig&, const ChipConfig&) = default;

private:
    std::vector<std::pair<std::string, FieldValue>> m_fields;
};

} // namespace zr::config
