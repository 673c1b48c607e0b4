#pragma once
// Generation requests as the tool builds them: the configuration core's own editor model
// with its presets, rules and request builder.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zr::config {
class ObservedConfig;
}

namespace zr::generator::test {

inline constexpr int kPresetCount = 6;

// The request of preset `index` (0 based) after a click on its row, display texts included.
std::string presetRequest(int index);

// The request after applying preset `index` and then making `edit` in the form.
std::string editedRequest(int index, const std::function<void(config::ObservedConfig&)>& edit);

// The fixture of the first export after start, from tests/data.
std::string firstExportRequest();

// `request` with `change` applied to its JSON document; key order is kept.
std::string changed(const std::string& request, const std::function<void(nlohmann::ordered_json&)>& change);

} // namespace zr::generator::test
