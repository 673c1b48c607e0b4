#include "entrynamecheck.h"

namespace zr::host::unzip {

namespace {

// Walks the components left to right: a normal component goes one level down, "." stays,
// ".." goes one up and must not leave the folder.
bool climbsAbove(std::string_view name, std::string_view separators)
{
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view component = name.substr(start, end - start);
        if (component == "..") {
            if (depth == 0)
                return true;
            --depth;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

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
    return !climbsAbove(name, "/\\") && !climbsAbove(name, "/");
}

} // namespace zr::host::unzip
