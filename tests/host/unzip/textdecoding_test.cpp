// Names and comments become UTF-8 text: code page 437 for unflagged entries, and every
// invalid UTF-8 sequence shown as U+FFFD.

#include "host/unzip/internal/cp437.h"
#include "host/unzip/internal/displaytext.h"

#include <gtest/gtest.h>

namespace zr::host::unzip {
namespace {

TEST(TextDecoding, CodePage437MapsTheHighHalfAndKeepsAscii)
{
    EXPECT_EQ(cp437ToUtf8("src/Main.c ~"), "src/Main.c ~");
    EXPECT_EQ(cp437ToUtf8("\x80\x9F\xA0\xB0\xC5\xE1\xE3\xEE\xFE\xFF"), "Çƒá░┼ßπε■\u00A0");
    EXPECT_EQ(cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3)); // the name check still sees it
}

TEST(TextDecoding, DisplayTextReplacesEachInvalidByte)
{
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(displayText("señal/数据.c 😀"), "señal/数据.c 😀");
    EXPECT_EQ(displayText("a\x80z"), "a" + r + "z");             // stray continuation byte
    EXPECT_EQ(displayText("\xC0\xAF"), r + r);                   // overlong "/"
    EXPECT_EQ(displayText("\xED\xA0\x80"), r + r + r);           // surrogate
    EXPECT_EQ(displayText("end\xE6\x95"), "end" + r + r);        // truncated at the end
    EXPECT_EQ(displayText("\xF4\x90\x80\x80"), r + r + r + r);   // above U+10FFFF
}

} // namespace
} // namespace zr::host::unzip
