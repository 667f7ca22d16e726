// The letter map's pieces: the suggestion it starts from, and what a map makes of a text.
#include "text/font_map.h"

#include <gtest/gtest.h>

#include "platform/profile_ini.h"
#include "tests/support/temp_dir.h"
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

TEST(FontMapTest, TheSettingsGoIntoTheirSectionAndComeBackExactly) {
    test::TempDir dir;
    const auto path = dir / "game.rus";
    // A letter written as more characters than a font's stand-in ever is, from a side file of
    // elsewhere, is passed over: it would make every text it maps grow without bound.
    test::writeFile(path, "[data]\r\n0=x\r\n[#font]\r\nmap.0416=\"Z\"\r\nnote=kept\r\nmap.0410=\"" +
                              std::string(kMostMappedUnits + 1, 'A') + "\"\r\n");
    EXPECT_EQ(readFontSettings(ProfileIni(path)).letters,
              (std::map<char32_t, std::string>{{U'Ж', "Z"}}));
    FontSettings settings;
    settings.alphabets[2] = lineTextFromUtf8("AB\\C\"~").value();
    settings.letters[U'И'] = "N";
    settings.letters[U'Ы'] = "bI";
    settings.letters[0x1F600] = lineTextFromUtf8("\xF0\x9F\x98\x80").value();  // beyond the BMP
    {
        ProfileIni ini(path);
        writeFontSettings(ini, settings);
        ini.flush();
    }
    const std::string written = test::readText(path);
    EXPECT_NE(written.find("map.0418=\"N\"\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("map.1F600=\"\\uD83D\\uDE00\"\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("map.0416"), std::string::npos) << "a letter no longer mapped";
    EXPECT_NE(written.find("note=kept"), std::string::npos) << "keys of another form stay";
    EXPECT_NE(written.find("[data]\r\n0=x\r\n"), std::string::npos);
    const FontSettings read = readFontSettings(ProfileIni(path));
    EXPECT_EQ(read.alphabets, settings.alphabets);
    EXPECT_EQ(read.letters, settings.letters);
}

TEST(FontMapTest, TheScreenWidthIsANumberOfPixelsOrNone) {
    test::TempDir dir;
    const auto path = dir / "game.rus";
    const struct {
        const char* value;
        int width;
    } cases[] = {{"176", 176}, {"4096", 4096}, {"0", 0}, {"-1", 0},
                 {"4097", 0},  {"176px", 0},   {"", 0},  {"99999999999999999999", 0}};
    for (const auto& sample : cases) {
        test::writeFile(path, "[#font]\r\nscreen=" + std::string(sample.value) + "\r\n");
        EXPECT_EQ(readFontSettings(ProfileIni(path)).screenWidth, sample.width) << sample.value;
    }
    // None chosen: the key goes, as a letter no longer mapped does.
    test::writeFile(path, "[#font]\r\nscreen=176\r\n");
    {
        ProfileIni ini(path);
        writeFontSettings(ini, FontSettings{});
        ini.flush();
    }
    EXPECT_EQ(test::readText(path).find("screen"), std::string::npos) << test::readText(path);
}

}  // namespace
}  // namespace lexorin
