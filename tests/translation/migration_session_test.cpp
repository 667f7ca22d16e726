// File, Take Translations From through the session: one step to undo, and a build that does not
// load changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/session_lines.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each test starts from a session with new/Menu.class open and nothing modified. The old build
// beside it is the one to take from. A test that needs a bad source breaks the old folder itself
// and leaves the open one alone.
class MigrationSessionTest : public ::testing::Test {
  protected:
    // The order of `texts` gives the lines their numbers, which the keys of a .rus file refer to.
    // Both builds name their class "Menu", and the match by class name depends on that.
    static void writeMenu(const fs::path& path, const std::vector<const char*>& texts) {
        test::ClassBuilder builder;
        builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
        for (const char* text : texts)
            builder.stringAt(builder.newUtf8(text));
        test::writeFile(path, builder.build());
    }

    void SetUp() override {
        fs::create_directories(dir / "old");
        fs::create_directories(dir / "new");
        writeMenu(dir / "old" / "Menu.class", {"Play", "Quit", "Credits"});
        test::writeFile(
            dir / "old" / "Menu.rus",
            utf8ToAnsi("[data]\r\n0=Играть\r\n0.n=\"Short!\"\r\n1=Выход\r\n2=Титры\r\n"));
        writeMenu(dir / "new" / "Menu.class", {"Help", "Quit", "Play"});
        test::writeFile(dir / "new" / "Menu.rus", utf8ToAnsi("[data]\r\n1=Уйти\r\n"));
        // The path is queued first because `open` gets it from the window.
        window.openPaths.push_back((dir / "new" / "Menu.class").string());
        session.open();
        ASSERT_TRUE(session.opened());
    }

    /// Each line as "translation", then "?" while it needs review and "#note" for its note.
    Lines lines() const { return test::reviewedLines(session); }

    test::TempDir dir;
    test::RecordingMessageService messages;
    test::FakeWindow window;
    // Declared after the window it is given, so it is destroyed before it.
    TranslationSession session{window};
};

TEST_F(MigrationSessionTest, TheTranslationsComeAsOneStepToUndo) {
    std::optional<MigrationReport> report =
        session.takeTranslationsFrom((dir / "old" / "Menu.class").string());
    ASSERT_TRUE(report);
    // "Play" is matched, "Quit" already had a translation and is kept, "Help" is new and "Credits"
    // is gone.
    EXPECT_EQ(englishText(summaryLine(*report)),
              "matched 1 (1 to review), ambiguous 0, kept 1, new 1, gone 1");
    // By the class's name, which no obfuscator chose: to review. "Quit" keeps its own.
    EXPECT_EQ(lines(), (Lines{"", "Уйти", "Играть?#Short!"}));
    EXPECT_TRUE(session.modified());

    // One undo has to take back the translation, its review mark and its note together, and with
    // them the modified state.
    session.undo();
    EXPECT_EQ(lines(), (Lines{"", "Уйти", ""}));
    EXPECT_FALSE(session.modified());
    session.redo();
    EXPECT_EQ(lines(), (Lines{"", "Уйти", "Играть?#Short!"}));
}

TEST_F(MigrationSessionTest, ABuildThatDoesNotLoadChangesNothing) {
    test::writeFile(dir / "old" / "Broken.class", std::string("not a class"));
    EXPECT_FALSE(session.takeTranslationsFrom((dir / "old" / "Broken.class").string()));
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().text, "Error while open file");
    EXPECT_EQ(lines(), (Lines{"", "Уйти", ""}));
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.modified());
}

TEST_F(MigrationSessionTest, ASideFileThatIsNoneIsToldAndChangesNothing) {
    // The old class still loads, so the refusal can come from its side file alone.
    test::writeFile(dir / "old" / "Menu.rus", std::string("[data]\r\n0=\x01\x02\x03\x04\x05"));
    EXPECT_FALSE(session.takeTranslationsFrom((dir / "old" / "Menu.class").string()));
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_NE(window.boxes.back().text.find("cannot be used as a side file"), std::string::npos)
        << window.boxes.back().text;
    EXPECT_EQ(lines(), (Lines{"", "Уйти", ""}));
    EXPECT_FALSE(session.canUndo());
}

}  // namespace
}  // namespace lexorin
