// Which stored names may be written under the output folder.

#include "entrynamecheck.h"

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
        {"...", true}, // a name, not a climb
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

} // namespace
} // namespace zr::host::unzip
