#pragma once
// The configuration record: a flat set of named fields whose names are the JSON keys
// of the export. Held as key-value pairs in one fixed key order, so that the record
// and the request come out the same way every time.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr::config {

using FieldValue = nlohmann::json;

// The start value of the chip's whitening generator: the default of `whiteInit`
// and the value the export forces for chip mode 0.
inline constexpr int kWhiteningSeed = 0x7F;

class ChipConfig final {
public:
    // The default field set; the late keys (`trxMode`, `is_def`, the display texts
    // and `txAddr`) are absent until they are written.
    static ChipConfig withDefaults();

    bool has(std::string_view key) const;
    // The field's value; null when the record does not hold the key.
    const FieldValue& value(std::string_view key) const;
    // Writes a field; a key the record does not hold yet is added.
    void set(std::string_view key, FieldValue value);

    // A number field's value; nothing when it is absent, emptied (null) or not a number.
    std::optional<int> number(std::string_view key) const;
    // The same, counting a field without a value as `fallback`.
    int numberOr(std::string_view key, int fallback) const;
    // A text field's value; the empty text when it is absent or not a text.
    std::string text(std::string_view key) const;

    const std::vector<std::pair<std::string, FieldValue>>& fields() const { return m_fields; }

    // The record as one JSON object, keys in the record's order.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const ChipConfig&, const ChipConfig&) = default;

private:
    std::vector<std::pair<std::string, FieldValue>> m_fields;
};

} // namespace zr::config
