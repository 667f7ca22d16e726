/*
 * Checks the conversions between line text, the JVM's modified UTF-8 held in a std::string, and
 * UTF-16, standard UTF-8 and Windows-1251, then the counting and case folding of such text. Line
 * text writes NUL as C0 80 and a character past U+FFFF as two three-byte surrogates. UTF-16
 * carries the samples both ways unchanged, while the other two encodings put a replacement where
 * they lack a character.
 */
#include "text/line_text.h"

#include <gtest/gtest.h>

namespace lexorin {
namespace {

// Texts in every script, with how the class holds them.
struct Sample {
    const char* name;
    std::u16string units;
    std::string lineText;
};

// The split literal ends the hex escape before b, itself a hex digit. The NUL sample states its
// length, since a plain literal would stop at the NUL. U+1F600 is the pair D83D DE00, three bytes
// for each half: D83D gives ED A0 BD.
const Sample kSamples[] = {
    {"ascii", u"Play", "Play"},
    {"cyrillic", u"Выход", "Выход"},
    {"chinese", u"开始游戏", "开始游戏"},
    {"polish", u"Zażółć", "Zażółć"},
    {"emoji", u"a\U0001F600", "a\xED\xA0\xBD\xED\xB8\x80"},
    {"nul", std::u16string(u"a\0b", 3),
     "a\xC0\x80"
     "b"},
    {"lone surrogate", u"x\xD800y", "x\xED\xA0\x80y"},
};

TEST(LineTextTest, Utf16RoundTripsExactly) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(lineTextFromUtf16(sample.units), sample.lineText);
        EXPECT_EQ(utf16FromLineText(sample.lineText), sample.units);
    }
}

// How the window reads what a class may hold: overlong forms are accepted as the JVM accepts
// them; a byte that starts no sequence is U+FFFD and the rest still reads.
TEST(LineTextTest, ReadsEveryContentAClassMayHold) {
    // C1 81 is an overlong A: 1 shifted left by 6, plus 1, is 0x41. In E0 41 80 the first byte
    // lacks its continuation and becomes U+FFFD, 41 reads as A, and the stray 80 is a second
    // U+FFFD.
    const struct {
        const char* bytes;
        std::u16string units;
    } cases[] = {
        {"\xC1\x81", u"A"},
        {"a\xE0", u"a\uFFFD"},
        {"a\x80"
         "b",
         u"a\uFFFD"
         "b"},
        {"\xE0\x41\x80",
         u"\uFFFD"
         "A\uFFFD"},
        {"\x01\x7F", u"\x01\x7F"},
        {"\xE2\x84\x96\r\n", u"№\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16FromLineText(c.bytes), c.units) << c.bytes;
}

TEST(LineTextTest, StandardUtf8JoinsPairsAndReplacesWhatItCannotHold) {
    EXPECT_EQ(utf8FromLineText("a\xED\xA0\xBD\xED\xB8\x80"), "a\U0001F600");
    EXPECT_EQ(lineTextFromUtf8("a\U0001F600"), "a\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(utf8FromLineText("a\xC0\x80"
                               "b"),
              std::string("a\0b", 3));
    EXPECT_EQ(lineTextFromUtf8(std::string("a\0b", 3)),
              "a\xC0\x80"
              "b");
    EXPECT_EQ(utf8FromLineText("x\xED\xA0\x80y"), "x\uFFFDy");
    EXPECT_EQ(looseUtf8FromLineText("x\xED\xA0\x80y\xFF"), "x\xED\xA0\x80y\xFF");
    EXPECT_EQ(utf8FromLineText("a\xFF"), "a\uFFFD");
    EXPECT_EQ(utf16FromLineText("a\xFF\xE0"), u"a\uFFFD\uFFFD");  // malformed and cut short
    // In order: a surrogate, an overlong NUL, a lead byte past U+10FFFF, an overlong three-byte
    // form, a sequence cut short and a lone continuation byte.
    for (const char* invalid :
         {"\xED\xA0\x80", "\xC0\x80", "\xF5\x80\x80\x80", "\xE0\x80\x80", "a\xC3", "\x80"})
        EXPECT_FALSE(lineTextFromUtf8(invalid)) << invalid;
    EXPECT_TRUE(isValidUtf8("Größe: 5 €"));
    EXPECT_FALSE(isValidUtf8("\xC0\xE0\xE1"));  // Windows-1251 "Аба"
}

TEST(LineTextTest, Windows1251KeepsWhatItHasAndMarksTheRest) {
    const struct {
        const char* text;
        const char* ansi;
        bool fits;
    } cases[] = {
        {"Выход №1 — «да»",
         "\xC2\xFB\xF5\xEE\xE4 \xB9"
         "1 \x97 \xAB\xE4\xE0\xBB",
         true},
        {"Café", "Caf?", false},
        {"a\xED\xA0\xBD\xED\xB8\x80", "a?", false},  // one "?" for a whole pair
        {"łódź",
         "??"
         "d?",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansiFromLineText(c.text), c.ansi) << c.text;
        EXPECT_EQ(fitsAnsi(c.text), c.fits) << c.text;
        // A text that does not fit cannot come back, since a "?" does not tell which character it
        // replaced.
        if (c.fits) {
            EXPECT_EQ(lineTextFromAnsi(c.ansi), c.text);
        }
    }
}

TEST(LineTextTest, CountsCharactersAsPeopleSeeThem) {
    const struct {
        const char* text;
        size_t count;
    } cases[] = {
        {"", 0},
        {"Play\r\nNow", 8},  // CR LF is one
        {"Выход", 5},
        {"e\xCC\x81", 1},                 // e and a combining acute
        {"\xED\xA0\xBD\xED\xB8\x80", 1},  // an emoji as its surrogate pair
        {"开始游戏", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
}

TEST(LineTextTest, FoldsCaseInEveryScript) {
    EXPECT_EQ(foldCase("New GAME"), "new game");
    EXPECT_EQ(foldCase("ИГРАТЬ Ёж"), "играть ёж");
    EXPECT_EQ(foldCase("ZAŻÓŁĆ"), "zażółć");
    // Folding can lengthen a text, here ß to ss, so positions in the folded text need not match
    // those in the original.
    EXPECT_EQ(foldCase("Größe"), "grösse");
    EXPECT_EQ(foldCase("开始"), "开始");
}

}  // namespace
}  // namespace lexorin
