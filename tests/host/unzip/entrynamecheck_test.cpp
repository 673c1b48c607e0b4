// Which stored names may be written under the output folder.

#include "host/unzip/internal/entrynamecheck.h"

#include <gtest/gtest.h>

#include <string>

namespace zr::host::unzip {
namespace {

struct NameCase {
    std::string name;
    bool safe;
};

TEST(EntryNameCheck, RefusesRootsDrivesNulsAndClimbsUnderEitherSeparator)
{
    const NameCase cases[] = {
        {"user/app.c", true},
        {"a/../b.txt", true}, // returns to the folder, never above it
        {"a/..", true},
        {"./x/./y", true},
        {"...", !kChecksWindowsFileNames}, // a name, not a climb; but Windows drops its trailing dots
        {"a..b/c", true},
        {"dir/", true},
        {"../evil.txt", false},
        {"a/../../b", false},
        {"a/./../../x", false},
        {"..", false},
        {"..\\evil.txt", false},      // climbs on Windows
        {"a\\..\\..\\b", false},
        {"x\\y/../../esc.txt", false}, // climbs on POSIX, where "x\y" is one component
        {"/etc/x", false},
        {"\\root.txt", false},
        {"\\\\server\\share\\x", false},
        {"//server/share/x", false},
        {"C:\\x", false},
        {"c:x", false},
        {"z:", false},
        {std::string("a\0b", 3), false},
        {std::string("ok\0", 3), false},
    };
    for (const NameCase& row : cases)
        EXPECT_EQ(isSafeEntryName(row.name), row.safe) << "name: " << row.name;
}

// Names that are fine on POSIX but not Windows file names; the name check refuses them on
// Windows only, where the table of where entries land shows them too.
TEST(EntryNameCheck, WindowsFileNamesExcludeDevicesStreamsReservedCharactersAndTrailingDotsOrSpaces)
{
    const NameCase cases[] = {
        {"app.c", true},
        {"...x", true},
        {" lead", true},
        {"a.b.c", true},
        {"console.c", true},
        {"com10", true},
        {"lpt", true},
        {"auxiliary.h", true},
        {"数据.c", true},
        {".", true}, // left to the climb test
        {"..", true},
        {"CON", false},
        {"con", false},
        {"aux.txt", false},
        {"NUL.tar.gz", false},
        {"PRN ", false},
        {"con .txt", false},
        {"COM1", false},
        {"lpt9.log", false},
        {"COM\xC2\xB9", false}, // COM with a superscript one
        {"CONIN$", false},
        {"conout$.txt", false},
        {"ab:stream", false},
        {"f.c::$DATA", false},
        {"a.", false},
        {"a ", false},
        {"...", false},
        {".. ", false},
        {"what?", false},
        {"a*", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"\"q\"", false},
        {"tab\tname", false},
        {"", false},
    };
    for (const NameCase& row : cases)
        EXPECT_EQ(isWindowsFileName(row.name), row.safe) << "component: " << row.name;

    for (const std::string name : {"sub/CON", "aux.txt", "dir./x", "a/b:c", "x/what?/y"})
        EXPECT_EQ(isSafeEntryName(name), !kChecksWindowsFileNames) << "name: " << name;
}

} // namespace
} // namespace zr::host::unzip
