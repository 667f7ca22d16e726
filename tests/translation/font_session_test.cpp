// The game's fonts through the session: the letter map and a line's font are changes to save,
// written into the side file and found again on reopening; a map sending two letters to the same
// characters is told once.
#include <gtest/gtest.h>

#include <string>

#include "platform/output_file.h"
#include "platform/profile_ini.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "tests/support/temp_dir.h"
#include "text/font_map.h"
#include "text/side_file.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

// Drives a TranslationSession over a fonts game built afresh in a temporary folder, with a
// FakeWindow handing it the path to open and collecting the status texts it reports. The tests
// store translations and font choices through the session, save, then read fonts.rus directly and
// also close and reopen the game to look at the same settings again. The last test leaves the
// session out and makes the steps of a save on a TranslationFile itself, so that it can stop
// between two of them.
class FontSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        test::buildFontsGame(dir.path());
        reopen();
    }
    void reopen() {
        // open() takes no path and gets it through the window, so the path has to be queued first.
        window.openPaths.push_back((dir / "fonts.jar").string());
        session.open();
        ASSERT_TRUE(session.opened());
    }
    size_t lineOf(const std::string& text) const {
        for (size_t line = 0; line < session.items().count(); ++line) {
            if (session.items().text(line) == text)
                return line;
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    bool failsGlyphs(size_t line) const {
        for (const CheckFinding& finding : session.findings(line)) {
            if (finding.check == TranslationCheck::Glyphs)
                return true;
        }
        return false;
    }

    test::TempDir dir;
    test::FakeWindow window;
    // Declared after the folder and the window, so it is destroyed before either of them.
    TranslationSession session{window};
};

TEST_F(FontSessionTest, TheMapAndALinesFontAreSavedAndFoundAgain) {
    const size_t hello = lineOf("HELLO");
    const size_t paused = lineOf("Paused");
    ASSERT_EQ(session.fonts()->fontOf(hello), 3U);
    ASSERT_EQ(session.fonts()->fontOf(paused), kPhoneFont);
    session.storeTranslation(hello, "ПРИВЕТ");
    // The text has to fail while there is no map; otherwise its passing further down would prove
    // nothing about the map.
    ASSERT_TRUE(failsGlyphs(hello));
    // Saving here clears the modified state, so the next modified() can only be answering for the
    // font settings.
    session.saveRussianText();
    ASSERT_FALSE(session.modified());

    FontSettings settings;
    for (const auto& [letter, target] :
         suggestLetterMap(session.fonts()->fonts()[2].alphabet, u"HELLO PLAY NOW!"))
        settings.letters[letter] = target;
    session.setFontSettings(settings);
    EXPECT_TRUE(session.modified());
    EXPECT_FALSE(failsGlyphs(hello)) << "the checks follow the new map";
    session.setLineFont(paused, 3);
    session.setLineFont(hello, 3);  // its own font: nothing to remember
    session.saveRussianText();
    EXPECT_FALSE(session.modified());

    {
        const ProfileIni ini(dir / "fonts.rus");
        EXPECT_EQ(ini.readString("com/fonts/Screen.class", "4.font", ""), "3");
        // The default "none" comes back only when the key is absent, which shows that choosing a
        // line's own font writes nothing.
        EXPECT_EQ(ini.readString("com/fonts/Screen.class", "0.font", "none"), "none");
        EXPECT_EQ(readFontSettings(ini).letters, settings.letters);
    }
    session.close();
    reopen();
    EXPECT_EQ(session.fonts()->settings().letters, settings.letters);
    EXPECT_EQ(session.fonts()->fontOf(lineOf("Paused")), 3U);
    EXPECT_FALSE(failsGlyphs(lineOf("HELLO")));

    // Back to its own font: the key goes.
    session.setLineFont(lineOf("Paused"), kPhoneFont);
    session.saveRussianText();
    const ProfileIni ini(dir / "fonts.rus");
    EXPECT_EQ(ini.readString("com/fonts/Screen.class", "4.font", "none"), "none");
}

TEST_F(FontSessionTest, AMapSendingTwoLettersToTheSameCharactersIsToldOnce) {
    FontSettings settings;
    settings.letters[U'И'] = "N";
    settings.letters[U'Й'] = "N";
    settings.letters[U'Л'] = "N";
    window.statuses.clear();
    session.setFontSettings(settings);
    ASSERT_EQ(window.statuses.size(), 1U);
    // Three letters share "N": the message names the first two and counts the rest, 3 - 2 = 1.
    EXPECT_EQ(window.statuses.front(), "letter map: И and Й both become \"N\" (and 1 more)");
    window.statuses.clear();
    settings.letters.erase(U'Й');
    settings.letters.erase(U'Л');
    // Only one letter still becomes "N", so there is no clash to report.
    session.setFontSettings(settings);
    EXPECT_TRUE(window.statuses.empty());
}

// A save killed between writing the game and the side file's second step: the side file's
// first step named the mapped letters the game now holds, so reopening still knows the English.
TEST(FontSaveTest, AKilledSaveWithALetterMapKeepsTheEnglish) {
    if (!test::haveJavaTools())
        GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    test::TempDir dir;
    test::buildFontsGame(dir.path());
    const std::string jar = (dir / "fonts.jar").string();
    auto lineOf = [](const TranslationFile& file, std::string_view text) {
        for (size_t line = 0; line < file.lines().count(); ++line) {
            if (file.lines().text(line) == text)
                return line;
        }
        ADD_FAILURE() << "no line " << text;
        // Both returns of the lambda must deduce the same type; a plain 0 would be an int beside
        // the size_t above.
        return size_t{0};
    };
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(jar, error);
    ASSERT_TRUE(file);
    const size_t hello = lineOf(*file, "HELLO");
    FontSettings settings;
    for (const auto& [letter, target] :
         suggestLetterMap(file->fonts().fonts()[2].alphabet, u"HELLO PLAY NOW!"))
        settings.letters[letter] = target;
    // The map has to be in place before the side file and the game are written, since both are to
    // hold the mapped letters.
    file->carryFontSettings(settings);
    file->lines().record(hello).translation = "ПРИВЕТ";

    file->writeSideFile(sideFilePath(jar), true);
    const FileWrite written =
        file->write(jar, SignatureHandling::Keep,
                    [](const std::filesystem::path& path) { return createReplacingFile(path); });
    ASSERT_EQ(written.status, FileWrite::Status::Written);
    file.reset();  // killed before the side file's second step

    std::unique_ptr<TranslationFile> again = TranslationFile::open(jar, error);
    ASSERT_TRUE(again);
    again->readSideFile(sideFilePath(jar));
    // The line is found by its earlier index, not by lineOf(), because its text is the very thing
    // being checked.
    EXPECT_EQ(again->lines().text(hello), "HELLO");
    EXPECT_EQ(again->lines().record(hello).translation, "ПРИВЕТ");
}

}  // namespace
}  // namespace lexorin
