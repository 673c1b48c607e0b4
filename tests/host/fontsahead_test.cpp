// The thread that reads the fonts ahead ends with its owner, asked to fill the database or not.
#include "host/fontsahead.h"

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontsAhead, EndsWithItsOwnerWhetherOrNotTheApplicationBecameReady)
{
    {
        zr::host::FontsAhead neverReleased; // a start that failed before the application existed
    }
    zr::host::FontsAhead fonts;
    fonts.applicationReady();
    fonts.wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
