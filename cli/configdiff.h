#pragma once
// `zr540 diff`: two configurations compared field by field, each as it is. Each difference
// names the field's caption, shows both values as the form shows them, and lists the bit
// fields whose values differ between the two that the field feeds, with their registers.
#include "config/configfile.h"
#include "cli/exitstatus.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zr::cli {

struct FieldDifference {
    std::string key;
    std::string caption; // the control's caption; the key for a field without one
    std::string before;
    std::string after;
    // The registers of `fields`, by name, each once, in header order.
    std::vector<std::string> registers;
    // The bit fields the field feeds whose values differ between `a` and `b`,
    // "REGISTER.FIELD", in header order.
    std::vector<std::string> fields;
};

// In field table order, then the multi-pipe editor's shared bytes and pipes 1 to 5 as the
// form shows them. Both documents must be ones the generator accepts.
Outcome<std::vector<FieldDifference>> compareDocuments(const config::ConfigDocument& a,
                                                      const config::ConfigDocument& b);

// One line per difference, "Caption (key): before -> after", then its registers and bit
// fields indented; "no differences" when there are none.
std::string differencesText(const std::vector<FieldDifference>& differences);

// {"a": ..., "b": ..., "differences": [{"field", "caption", "a", "b", "registers", "fields"}]}
nlohmann::ordered_json differencesJson(std::string_view nameA, std::string_view nameB,
                                       const std::vector<FieldDifference>& differences);

} // namespace zr::cli
