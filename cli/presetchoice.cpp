#include "cli/presetchoice.h"

#include "config/editormodel.h"
#include "config/optiontables.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zr::cli {

namespace {

namespace key = config::key;

// The configuration list as the desktop tool builds it at start.
const std::vector<config::ChipConfig>& listRows()
{
    // Built on the first call and kept for the run. The lambda returns the vector by value, so the
    // rows outlive the local model.
    static const std::vector<config::ChipConfig> rows = [] {
        config::EditorModel model;
        model.start();
        return model.configList();
    }();
    return rows;
}

std::string comparable(std::string_view name)
{
    // "Mode A_B" and "mode-a-b" both become "mode-a-b". The cast to unsigned char is needed
    // because std::tolower is undefined for negative values other than EOF.
    std::string text;
    for (const char c : name)
        text += (c == ' ' || c == '_') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::vector<std::string> presetNames()
{
    std::vector<std::string> names;
    for (const auto& row : listRows()) {
        names.push_back(fmt::format("{}-{}-{}", row.text(key::chipModeName),
                                    config::labelOf(config::trxModeOptions, row.numberOr(key::trxMode, 1)),
                                    row.text(key::workModeName)));
    }
    return names;
}

Outcome<int> presetIndexOf(std::string_view choice)
{
    const auto names = presetNames();
    int number = 0;
    const auto [end, ec] = std::from_chars(choice.data(), choice.data() + choice.size(), number);
    // The whole text has to be a number in range: with 12 presets "12" gives index 11, while "0",
    // "13" and "3-x" go on to the comparison by name.
    if (ec == std::errc() && end == choice.data() + choice.size() && number >= 1
        && number <= static_cast<int>(names.size()))
        return number - 1;
    // The first match wins if two names compare equal.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (comparable(names[i]) == comparable(choice))
            return static_cast<int>(i);
    }
    return fail(kUsage, fmt::format("--preset: no preset {}; choose 1 to {} or one of {}", choice, names.size(),
                                    fmt::join(names, ", ")));
}

} // namespace zr::cli
