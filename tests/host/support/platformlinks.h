#pragma once
// Links as the tests need them on each system: symbolic links on POSIX systems; on Windows
// junctions for folders (any user may make one) and symbolic links for files. Wine 8 has
// neither, and says it made a symbolic link when it did not: a test that needs links skips
// there, and runs on a real Windows machine.
#include <QString>

namespace zr::host::testing {

inline constexpr char kRealWindowsOnly[] = "checked only on a real Windows machine";

// Whether the program runs under Wine (its ntdll exports wine_get_version).
bool runsUnderWine();

// Each makes `link` lead to `target`; empty when done, otherwise why not.
QString linkFolder(const QString& target, const QString& link);
QString linkFile(const QString& target, const QString& link); // the target may be missing

// The 8.3 short form of an existing path where the volume makes them; the path itself
// elsewhere.
QString shortPathOf(const QString& path);

// Swaps what the two names stand for: in one step where the system can (renameat2 with
// RENAME_EXCHANGE), otherwise in three renames.
void exchangeNames(const QString& a, const QString& b);

} // namespace zr::host::testing

// Makes a link, or skips the test where no link can be made: under Wine. Elsewhere a link
// that cannot be made fails the test.
#define ZR_LINK_OR_SKIP(made)                                                                          \
    do {                                                                                               \
        const QString zrWhyNot = (made);                                                               \
        if (!zrWhyNot.isEmpty()) {                                                                     \
            if (::zr::host::testing::runsUnderWine())                                                  \
                GTEST_SKIP() << ::zr::host::testing::kRealWindowsOnly;                                 \
            FAIL() << zrWhyNot.toStdString();                                                          \
        }                                                                                              \
    } while (false)
