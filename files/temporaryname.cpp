#include "files/temporaryname.h"

#include "files/wholefile.h"

#include <random>
#include <string_view>

namespace zr::files {

std::filesystem::path temporaryNameFor(const std::filesystem::path& target)
{
    using Text = std::filesystem::path::string_type;
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random {std::random_device {}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    // Short enough beside a name of the system's longest.
    Text name = Text(1, '.') + target.native().substr(0, 200) + Text(1, '.');
    for (int i = 0; i < 8; ++i)
        name.push_back(static_cast<Text::value_type>(kLetters[pick(random)]));
    name.append(kTemporarySuffix.begin(), kTemporarySuffix.end());
    return name;
}

} // namespace zr::files
