// The letter map's pieces: the suggestion it starts from, and what a map makes of a text.
#include "text/font_map.h"

#include <gtest/gtest.h>

#include "text/line_text.h"

namespace lexorin {
namespace {

std::string utf8(const std::string& lineText) {
    return utf8FromLineText(lineText);
}

TEST(FontMapTest, SuggestsLookAlikesThenCapitalsForSmallLettersThenUnusedCharacters) {
    // Capitals only, and two characters no text of the game holds.
    const std::u16string alphabet = u"ABCEHKMOPTXY0123456789#$ ";
    const auto map = suggestLetterMap(alphabet, u"HELLO 2024");
    EXPECT_EQ(utf8(map.at(U'А')), "A");
    EXPECT_EQ(utf8(map.at(U'Р')), "P");
    EXPECT_EQ(utf8(map.at(U'У')), "Y");
    // Small onto capital: the alphabet has no small letters.
    EXPECT_EQ(utf8(map.at(U'а')), "A");
    EXPECT_EQ(utf8(map.at(U'х')), "X");
    // The rest onto what the game never draws, in the alphabet's order, while there is any.
    EXPECT_EQ(utf8(map.at(U'Б')), "1");
    EXPECT_EQ(utf8(map.at(U'Г')), "3");
    EXPECT_EQ(map.count(U'Я'), 0u);
    EXPECT_EQ(utf8(map.at(U'б')), "1") << "as its capital";

    // With small Latin letters, the small look-alikes go to them.
    const auto small = suggestLetterMap(u"AaEeOo", u"");
    EXPECT_EQ(utf8(small.at(U'а')), "a");
    EXPECT_EQ(utf8(small.at(U'о')), "o");
}

TEST(FontMapTest, MapsTypedLettersAndFindsWhatAFontLacks) {
    FontSettings settings;
    settings.letters[U'И'] = "N";
    settings.letters[U'Ы'] = "bI";
    EXPECT_EQ(utf8(mappedText(settings, lineTextFromUtf8("ВЫИ").value())), "ВbIN");
    EXPECT_EQ(missingGlyphs(u"bIN", lineTextFromUtf8("bI N\r\nЖ ЖЩ").value()), u"ЖЩ");
    EXPECT_EQ(sharedTargetsWarning(settings), "");
    settings.letters[U'Й'] = "N";
    EXPECT_EQ(sharedTargetsWarning(settings), "letter map: И and Й both become \"N\"");
}

}  // namespace
}  // namespace lexorin
