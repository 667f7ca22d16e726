/*
 * Checks the conversions between the ANSI code page and UTF-16 or UTF-8 both ways, including input
 * that has no counterpart.
 */
#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

namespace lexorin {
namespace {

TEST(AnsiCodePage, MapsEachByteToItsCharacterAndBack) {
    struct Case {
        char ansi;
        char16_t unicode;
    };
    // Byte 0x98 pairs with the control character U+0098 instead of a question mark, which lets all
    // 256 bytes survive the round trip below.
    const Case cases[] = {{'A', u'A'},         {'\0', u'\0'},       {'\xC0', u'\u0410'},
                          {'\xFF', u'\u044F'}, {'\xB9', u'\u2116'}, {'\xA8', u'\u0401'},
                          {'\x88', u'\u20AC'}, {'\x98', u'\u0098'}, {'\xA0', u'\u00A0'}};
    for (const Case& c : cases) {
        std::string ansi(1, c.ansi);
        EXPECT_EQ(ansiToUtf16(ansi), std::u16string(1, c.unicode)) << int(c.ansi);
        EXPECT_EQ(utf16ToAnsi(std::u16string(1, c.unicode)), ansi) << int(c.ansi);
    }
}

TEST(AnsiCodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf16ToAnsi(ansiToUtf16(all)), all);
    EXPECT_EQ(utf8ToAnsi(ansiToUtf8(all)), all);
}

TEST(AnsiCodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // U+00C0 is missing from the page although byte 0xC0 is not: that byte stands for U+0410.
    EXPECT_EQ(utf16ToAnsi(u"\u00C0x\u4E2D"), "?x?");
    EXPECT_EQ(utf16ToAnsi(u"a\U0001D11Eb"), "a?b");                 // one substitute for the pair
    EXPECT_EQ(utf16ToAnsi(std::u16string{u'\xD834', u'z'}), "?z");  // a lone surrogate
    EXPECT_EQ(utf8ToAnsi("\xF0\x9D\x84\x9E"), "?");
    EXPECT_EQ(utf8ToAnsi("a\xC3"), "a?");  // cut short
    EXPECT_EQ(utf8ToAnsi("\x80q"), "?q");  // stray continuation byte
    // Valid UTF-8 for two Cyrillic letters, which take one byte each in the code page.
    EXPECT_EQ(utf8ToAnsi("\xD0\x9F\xD1\x80"), "\xCF\xF0");
}

}  // namespace
}  // namespace lexorin
