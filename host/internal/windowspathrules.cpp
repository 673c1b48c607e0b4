/*
 * Splits a full Windows path into a root and a list of names, or gives the reason for refusing it.
 * parseFullPath settles the prefix first, which fixes the root, then walks the rest name by name;
 * both stages cut pieces off the front of one shrinking view with takeName and put names to
 * nameProblem. FullPath then joins the parts into a string again. It is text work throughout:
 * nothing is looked up on the disk or kept between calls.
 */
#include "host/internal/windowspathrules.h"

#include <algorithm>

namespace zr::host::windowspath {

namespace {

constexpr wchar_t kSeparator = L'\\';

wchar_t upperAscii(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Folds a to z only, with no locale involved; any other character must match exactly.
bool equalsAsciiIgnoringCase(std::wstring_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, char y) { return upperAscii(x) == upperAscii(wchar_t(y)); });
}

bool startsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "X:" followed by a separator or by nothing more.
bool startsWithDrive(std::wstring_view text)
{
    return text.size() >= 2 && isDriveLetter(text[0]) && text[1] == L':';
}

// The next name of `rest` up to a separator; `rest` keeps what follows it.
std::wstring_view takeName(std::wstring_view& rest)
{
    const std::size_t end = rest.find(kSeparator);
    const std::wstring_view name = rest.substr(0, end);
    // Without a separator the name is all of `rest`, which must then become empty: npos + 1 wraps
    // to 0, so the plain substr would hand back the same text and the caller's loop would never
    // end.
    rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
    return name;
}

} // namespace

std::wstring FullPath::text() const
{
    std::wstring joined = root;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The root already ends in a separator, so one goes only between names: "C:\" with a and b
        // gives "C:\a\b".
        if (i > 0)
            joined += kSeparator;
        joined += names[i];
    }
    return joined;
}

std::wstring FullPath::extendedText() const
{
    const std::wstring plain = text();
    // A share's two leading separators give way to the UNC prefix: "\\srv\share\a" becomes
    // "\\?\UNC\srv\share\a".
    if (startsWith(plain, L"\\\\"))
        return L"\\\\?\\UNC\\" + plain.substr(2);
    return L"\\\\?\\" + plain;
}

bool isReservedDeviceName(std::wstring_view name)
{
    // The device is named by what comes before the first dot, spaces at its end dropped.
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (equalsAsciiIgnoringCase(base, device))
            return true;
    }
    // What is left to match is three letters and one digit, so "COM10" is not reserved; the check
    // also makes base[3] valid.
    if (base.size() != 4)
        return false;
    const bool port = equalsAsciiIgnoringCase(base.substr(0, 3), "COM") || equalsAsciiIgnoringCase(base.substr(0, 3), "LPT");
    const wchar_t number = base[3];
    // The superscript digits count as digits here too.
    return port && ((number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3');
}

std::string nameProblem(std::wstring_view name)
{
    if (name.empty())
        return "an empty name";
    if (name == L"." || name == L"..")
        return "a name for a folder itself or its parent";
    for (const wchar_t c : name) {
        if (c < 32)
            return "a control character in a name";
        if (c == L':')
            return "a colon in a name, which names an alternate data stream";
        if (c == L'/' || c == L'\\')
            return "a separator in a name";
        if (std::wstring_view(L"<>\"|?*").find(c) != std::wstring_view::npos)
            return "a wildcard or a character that Windows does not allow in names";
    }
    // The empty name has returned above, so back() has a character to read.
    if (name.back() == L'.' || name.back() == L' ')
        return "a name ending in a dot or a space, which Windows drops";
    if (isReservedDeviceName(name))
        return "a reserved device name";
    return {};
}

std::expected<FullPath, std::string> parseFullPath(std::wstring_view given)
{
    if (given.empty())
        return std::unexpected("the path is empty");
    // A call taking a null-terminated string would stop here and act on a shorter path than the
    // one checked.
    if (given.find(L'\0') != std::wstring_view::npos)
        return std::unexpected("the path holds a NUL character");
    std::wstring text(given);
    std::ranges::replace(text, L'/', kSeparator);
    // `rest` looks into `text`, which must stay unchanged from here on; what goes into `path` is
    // copied.
    std::wstring_view rest = text;

    FullPath path;
    bool network = false;
    // Tested before the plain "\\", which these prefixes would otherwise match as a server.
    // "\\?\UNC\srv\share\a" loses four characters, then four more, leaving "srv\share\a";
    // "\\?\C:\a" leaves "C:\a" for the drive branch below.
    if (startsWith(rest, L"\\\\?\\") || startsWith(rest, L"\\??\\")) {
        rest.remove_prefix(4);
        if (rest.size() >= 4 && equalsAsciiIgnoringCase(rest.substr(0, 3), "UNC") && rest[3] == kSeparator) {
            rest.remove_prefix(4);
            network = true;
        } else if (!startsWithDrive(rest)) {
            return std::unexpected("a device or volume path");
        }
    } else if (startsWith(rest, L"\\\\.\\")) {
        return std::unexpected("a device path");
    } else if (startsWith(rest, L"\\\\")) {
        rest.remove_prefix(2);
        network = true;
    }

    if (network) {
        const std::wstring_view server = takeName(rest);
        const std::wstring_view share = takeName(rest);
        // Empty names are not skipped here as they are below the root: "\\srv" and "\\srv\\share"
        // both give an empty share.
        if (server.empty() || share.empty())
            return std::unexpected("a network path without a server and a share");
        if (!nameProblem(server).empty() || !nameProblem(share).empty())
            return std::unexpected("a network path whose server or share Windows does not take as written");
        path.root = L"\\\\" + std::wstring(server) + kSeparator + std::wstring(share) + kSeparator;
    } else if (startsWithDrive(rest)) {
        // "C:" and "C:x" depend on a current folder that the text does not tell. The size is
        // tested first so that rest[2] exists.
        if (rest.size() == 2 || rest[2] != kSeparator)
            return std::unexpected("a path relative to the current folder of a drive");
        // One case for the letter, so "c:\a" and "C:\a" get the same root.
        path.root = {upperAscii(rest[0]), L':', kSeparator};
        rest.remove_prefix(3);
    } else if (startsWith(rest, L"\\")) {
        return std::unexpected("a path on no drive");
    } else {
        return std::unexpected("not a full path");
    }

    while (!rest.empty()) {
        const std::wstring_view name = takeName(rest);
        // Empty names come from repeated separators: "C:\a\\.\b\..\c" ends as the names a and c.
        if (name.empty() || name == L".")
            continue;
        if (name == L"..") {
            // Never above the drive or the share, as Win32 holds it there too.
            if (!path.names.empty())
                path.names.pop_back();
            continue;
        }
        // Comes after "." and ".." are dealt with, since nameProblem refuses both. A bad name
        // refuses the whole path even if a later ".." would remove it, as in "C:\nul\..\a".
        if (std::string problem = nameProblem(name); !problem.empty())
            return std::unexpected(std::move(problem));
        path.names.emplace_back(name);
    }
    return path;
}

} // namespace zr::host::windowspath
