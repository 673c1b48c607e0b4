// The rules by which Win32 reads a path, on every system: each spelling that Windows reads
// as another path is read so here too, or refused; the file scope on Windows rests on them.
#include "host/internal/windowspathrules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using zr::host::windowspath::isReservedDeviceName;
using zr::host::windowspath::nameProblem;
using zr::host::windowspath::parseFullPath;

namespace {

// Only trace and failure messages use the result; paths are compared as wide strings.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // the rows are ASCII
}

} // namespace

// Runs one table through `parseFullPath`. A row with `read` must parse to exactly that text; a row
// without it must fail with an error that contains `why`. A refused row needs a non-empty `why`,
// because a search for an empty string succeeds at position 0 and would accept whatever reason
// came back.
TEST(WindowsPathRules, ReadsAPathAsWin32DoesOrRefusesIt)
{
    // `read`: the plain full path Windows acts on; nothing: refused, with `why` in the reason.
    struct Row { const wchar_t* path; std::optional<std::wstring> read; const char* why = ""; };
    for (const Row& row : {
             // For a share, server and share together are the root: in
             // `\\server\share\work\..\..\x` the first `..` removes `work`, the second finds
             // nothing left to remove, and `x` lands directly under the share.
             Row {LR"(C:\work\picked\x.txt)", LR"(C:\work\picked\x.txt)"},
             Row {L"c:/work//picked/./x.txt", LR"(C:\work\picked\x.txt)"},           // "/", doubled, ".", the drive's case
             Row {LR"(C:\work\picked\..\outside\x)", LR"(C:\work\outside\x)"},      // ".." on the text
             Row {LR"(C:\..\..\x)", LR"(C:\x)"},                                    // never above the drive
             Row {LR"(C:\)", LR"(C:\)"},
             Row {LR"(\\?\C:\work\x)", LR"(C:\work\x)"},                            // the extended forms
             Row {LR"(\\?\c:\work\..\x)", LR"(C:\x)"},
             Row {LR"(\??\C:\work\x)", LR"(C:\work\x)"},
             Row {LR"(\\?\UNC\server\share\work\x)", LR"(\\server\share\work\x)"},
             Row {LR"(\\server\share\work\..\..\x)", LR"(\\server\share\x)"},      // never above the share
             Row {L"//server/share/x", LR"(\\server\share\x)"},
             Row {LR"(C:\work\配置.zr540)", LR"(C:\work\配置.zr540)"},
             Row {LR"(C:\work\ leading space)", LR"(C:\work\ leading space)"},
             Row {LR"(C:\work\PROGRA~1\x)", LR"(C:\work\PROGRA~1\x)"},              // short names are for the disk to tell
             Row {L"", std::nullopt, "empty"},
             Row {L"work\\x", std::nullopt, "not a full path"},
             Row {L"C:work\\x", std::nullopt, "relative to the current folder of a drive"},
             Row {L"C:", std::nullopt, "relative to the current folder of a drive"},
             Row {L"\\work\\x", std::nullopt, "on no drive"},
             Row {LR"(\\.\C:\work\x)", std::nullopt, "device path"},
             Row {LR"(\\.\PhysicalDrive0)", std::nullopt, "device path"},
             Row {LR"(\\?\GLOBALROOT\Device\HarddiskVolume1\x)", std::nullopt, "device or volume"},
             Row {LR"(\\?\Volume{0b1c2d3e-0000-0000-0000-100000000000}\x)", std::nullopt, "device or volume"},
             Row {LR"(\\server)", std::nullopt, "without a server and a share"},
             Row {LR"(\\\server\share)", std::nullopt, "without a server and a share"},
             Row {LR"(C:\work\x.txt:secret)", std::nullopt, "alternate data stream"},
             Row {LR"(C:\work\x.txt::$DATA)", std::nullopt, "alternate data stream"},
             Row {LR"(C:\work:stream\x)", std::nullopt, "alternate data stream"},
             Row {LR"(C:\work\NUL)", std::nullopt, "reserved device name"},
             Row {LR"(C:\work\con.txt)", std::nullopt, "reserved device name"},
             Row {LR"(C:\work\Com1.tar.gz\x)", std::nullopt, "reserved device name"},
             Row {LR"(C:\work\lpt9)", std::nullopt, "reserved device name"},
             Row {LR"(C:\work\AUX .h)", std::nullopt, "reserved device name"},
             Row {LR"(C:\work\picked.\x)", std::nullopt, "dot or a space"},
             Row {LR"(C:\work\x.txt )", std::nullopt, "dot or a space"},
             Row {LR"(C:\work\...)", std::nullopt, "dot or a space"},
             Row {LR"(C:\work\*.txt)", std::nullopt, "wildcard"},
             Row {LR"(C:\work\a?b)", std::nullopt, "wildcard"},
             Row {LR"(C:\work\a|b)", std::nullopt, "wildcard"},
             Row {L"C:\\work\\a\tb", std::nullopt, "control character"},
         }) {
        const auto parsed = parseFullPath(row.path);
        SCOPED_TRACE(narrow(row.path));
        if (row.read) {
            // This check has to be fatal and come first: a refused path has no text to read. It
            // also ends the test, so the rows after it are not tried.
            ASSERT_TRUE(parsed) << parsed.error();
            EXPECT_EQ(parsed->text(), *row.read);
        } else {
            ASSERT_FALSE(parsed) << narrow(parsed->text());
            // Only a fragment of the reason is compared, so a message can be reworded as long as
            // it keeps the words in the table.
            EXPECT_NE(parsed.error().find(row.why), std::string::npos) << parsed.error();
        }
    }

    // A NUL would end the name early for the system: never taken.
    const std::wstring withNul(L"C:\\work\\x\0\\..\\..\\outside", 24);
    // The explicit length 24 keeps the whole string: 9 characters up to `x`, the NUL, 7 for the
    // separators and both `..`, and 7 for `outside`. Without it the constructor would stop at the
    // NUL and hand over `C:\work\x`, which parses.
    EXPECT_FALSE(parseFullPath(withNul));
}

TEST(WindowsPathRules, TheExtendedFormIsTheSamePath)
{
    // A drive path only gains the prefix, while a share has its two leading backslashes replaced
    // by the prefix and `UNC`.
    for (const auto& [path, extended] : {std::pair {LR"(C:\work\x)", LR"(\\?\C:\work\x)"},
                                         std::pair {LR"(C:\)", LR"(\\?\C:\)"},
                                         std::pair {LR"(\\server\share\x)", LR"(\\?\UNC\server\share\x)"}}) {
        const auto parsed = parseFullPath(path);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->extendedText(), extended);
        // Feeding the extended form back in must give the same plain text, so the two forms can be
        // converted either way without loss.
        const auto again = parseFullPath(parsed->extendedText());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text(), parsed->text());
    }
}

TEST(WindowsPathRules, ReservedDeviceNamesWithAndWithoutExtensions)
{
    // Letter case, anything after the first dot, and spaces before that dot or at the end leave a
    // name reserved, and so does a superscript one (U+00B9) as the digit.
    for (const wchar_t* name : {L"CON", L"prn", L"Aux", L"nul", L"NUL.txt", L"nul.tar.gz", L"COM1", L"com9.log", L"LPT1",
                                L"lpt0", L"COM\u00B9", L"CONIN$", L"conout$", L"NUL ", L"nul .txt"})
        EXPECT_TRUE(isReservedDeviceName(name)) << narrow(name);
    // The part before the first dot has to match as a whole: `COM` lacks its digit, `COM10` has
    // one too many, and `.nul` has nothing before its dot.
    for (const wchar_t* name : {L"CONSOLE", L"nul_", L"xnul", L"COM", L"COM10", L"LPT", L"auxiliary.h", L"con-fig", L".nul", L"配置"})
        EXPECT_FALSE(isReservedDeviceName(name)) << narrow(name);
    // An empty string means no problem was found. A dot inside or at the start of a name is
    // accepted, unlike the trailing dot refused in the table above.
    EXPECT_EQ(nameProblem(L"easy_reg.h"), "");
    EXPECT_EQ(nameProblem(L".hidden"), "");
}
