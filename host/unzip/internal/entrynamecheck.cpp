#include "host/unzip/internal/entrynamecheck.h"

#include <array>

namespace zr::host::unzip {

namespace {

constexpr std::string_view kSeparators = "/\\";

// Whether visit holds for every component between separators, empty ones included; stops
// at the first that fails.
template <typename Visit>
bool allComponents(std::string_view name, std::string_view separators, Visit visit)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = name.size();
        if (!visit(name.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// Walks the components left to right: a normal component goes one level down, "." stays,
// ".." goes one up and must not leave the folder.
bool climbsAbove(std::string_view name, std::string_view separators)
{
    std::size_t depth = 0;
    return !allComponents(name, separators, [&depth](std::string_view component) {
        if (component == "..") {
            if (depth == 0)
                return false;
            --depth;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        return true;
    });
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (asciiUpper(text[i]) != upper[i])
            return false;
    return true;
}

// Windows reads a device name in any folder, whatever extension follows it and with
// spaces before the extension ("CON .txt").
bool isDeviceName(std::string_view component)
{
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kDevices)
        if (equalsIgnoringCase(base, device))
            return true;
    // COM and LPT with a digit, the superscripts ¹²³ (UTF-8 C2 B9, C2 B2, C2 B3) included.
    if (base.size() < 4 || !(equalsIgnoringCase(base.substr(0, 3), "COM") || equalsIgnoringCase(base.substr(0, 3), "LPT")))
        return false;
    const std::string_view number = base.substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

} // namespace

bool isWindowsFileName(std::string_view component)
{
    if (component == "." || component == "..")
        return true;
    if (component.empty() || component.back() == '.' || component.back() == ' ')
        return false;
    for (const char c : component) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    }
    return !isDeviceName(component);
}

bool isSafeEntryName(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return false;
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return false;
    if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':')
        return false;
    // Windows splits on both separators, so "..\x" climbs there, and the walk counts "\" as a
    // separator everywhere. That walk alone is not enough on POSIX, where "x\y" is a single
    // component: "x\y/../../z" stays at depth 1 under it, yet climbs out of the folder when
    // the system resolves it. So a name must stay inside under both readings.
    if (climbsAbove(name, kSeparators) || climbsAbove(name, "/"))
        return false;
    if constexpr (kChecksWindowsFileNames)
        return allComponents(name, kSeparators,
                             [](std::string_view component) { return component.empty() || isWindowsFileName(component); });
    return true;
}

} // namespace zr::host::unzip
