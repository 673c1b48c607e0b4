#pragma once
// The field table: everything the tool knows about each field of the record, written once.
// The record's defaults and key order, the form's bounds and enable rules, the form grid,
// the configuration list and the service's request parser all read it.
#include "config/fieldkey.h"
#include "config/optiontables.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>

namespace zr::config {

using FieldValue = nlohmann::json;

// The start value of the chip's whitening generator: the default of `whiteInit`
// and the value the export forces for chip mode 0.
inline constexpr int kWhiteningSeed = 0x7F;

enum class FieldKind {
    Number,  // an integer code or quantity
    Flag,    // 0 or 1, shown through `enableOptions`
    HexText, // one or two hex digits naming one byte
    Boolean,
    Text,    // a display text
    List,    // a JSON array, as described for the field
};

// When the field's control takes input.
enum class EditableWhen { Always, EnhanceMode, NotChipMode0, NotChipMode0Or1 };

struct NumberBounds {
    std::optional<int> min;
    std::optional<int> max;
};

struct FieldDescriptor {
    FieldKey key;
    FieldKind kind;
    // The value in the default field set; nothing for the keys that join the record later.
    std::optional<FieldValue> defaultValue;
    // The values a select offers; empty for fields without an option table.
    OptionTable options = {};
    // The widest bounds a value may take (normal mode); no bound where none is set. For a
    // hex text, the bounds of the byte value the request carries.
    NumberBounds bounds = {};
    // The upper bound in enhance mode, where it is lower than in normal mode.
    std::optional<int> enhanceMax = {};
    // A value must be a whole multiple of this (the chip counts in such steps).
    int multipleOf = 1;
    // The field may be without a value and still be sent: an empty hex text reads as 0xCC.
    bool canBeEmpty = false;
    EditableWhen editableWhen = EditableWhen::Always;
    // The caption of the field's control and the text of its unit area; empty when none.
    std::string_view caption = {};
    std::string_view unit = {};
    // The configuration list's column title, and the display text that column shows
    // instead of the stored value; empty and nothing where the field has none.
    std::string_view listTitle = {};
    std::optional<FieldKey> displayKey = {};
};

// Every field, in the order the record and the request list them: the default field set,
// then the keys that join later, `txAddr` last.
std::span<const FieldDescriptor> fieldTable();

// The descriptor of a key constant; every constant of `key::` has one.
const FieldDescriptor& descriptorOf(FieldKey key);

// The descriptor of a key read from a document; nothing for a name the table lacks.
const FieldDescriptor* findField(std::string_view name);

// The field's bounds in the given work mode (0 normal, otherwise enhance).
NumberBounds boundsIn(const FieldDescriptor& field, int workMode);

} // namespace zr::config
