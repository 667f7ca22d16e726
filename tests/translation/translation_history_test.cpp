// Undo and redo of the translations, through the session and a recording window: every kind of
// change is one step, the count follows, and undoing back to the saved state leaves nothing
// unsaved.
#include "translation/translation_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

class UndoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // "Play" stands at 0 and 2, which gives the tests a pair of identical texts.
        test::writeFile(dir / "Menu.class", test::classWith({"Play", "Quit", "Play", "Help"}));
        window.openPaths.push_back((dir / "Menu.class").string());
        session.open();
        ASSERT_TRUE(session.opened());
    }

    std::vector<std::string> translations() const {
        std::vector<std::string> values;
        for (size_t i = 0; i < session.items().count(); ++i)
            values.push_back(session.items().record(i).translation);
        return values;
    }

    test::TempDir dir;
    test::RecordingMessageService messages;
    test::FakeWindow window;
    // Members are built in this order and destroyed in reverse, so the window outlives the session
    // that refers to it.
    TranslationSession session{window};
};

using Lines = std::vector<std::string>;

TEST_F(UndoTest, EveryKindOfChangeIsOneStepAndTheCountFollows) {
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.undo().empty());

    session.storeTranslation(0, "Igrat");    // typed
    session.storeTranslation(0, "Igrat");    // the same again: no step
    session.applyToIdenticalTexts(0);        // line 2 too
    session.storeTranslation(3, "Pomosch");  // typed
    session.storeTranslation(3, "");         // emptied
    ASSERT_EQ(translations(), (Lines{"Igrat", "", "Igrat", ""}));
    ASSERT_EQ(session.translatedCount(), 2u);

    // Undo returns the positions whose translations it changed.
    EXPECT_EQ(session.undo(), (std::vector<size_t>{3}));
    EXPECT_EQ(translations(), (Lines{"Igrat", "", "Igrat", "Pomosch"}));
    EXPECT_EQ(session.translatedCount(), 3u);
    session.undo();
    EXPECT_EQ(session.undo(), (std::vector<size_t>{2})) << "Apply to Identical Texts, whole";
    EXPECT_EQ(translations(), (Lines{"Igrat", "", "", ""}));
    EXPECT_EQ(session.translatedCount(), 1u);
    session.undo();
    EXPECT_EQ(translations(), (Lines{"", "", "", ""}));
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.modified()) << "back where the file was opened";

    session.redo();
    session.redo();
    EXPECT_EQ(translations(), (Lines{"Igrat", "", "Igrat", ""}));
    EXPECT_EQ(session.translatedCount(), 2u);
    EXPECT_TRUE(session.modified());

    // A new change drops what was undone.
    session.storeTranslation(1, "Vyhod");
    EXPECT_FALSE(session.canRedo());
    EXPECT_TRUE(session.redo().empty());
}

TEST_F(UndoTest, UndoingBackToTheSavedStateClearsModified) {
    session.storeTranslation(0, "Igrat");
    session.saveRussianText();
    ASSERT_FALSE(session.modified());

    session.storeTranslation(1, "Vyhod");
    EXPECT_TRUE(session.modified());
    // The flag follows the distance from the saved state in both directions, so one undo too many
    // sets it again.
    session.undo();
    EXPECT_FALSE(session.modified()) << "back at the save";
    session.undo();
    EXPECT_TRUE(session.modified()) << "before the save";
    session.redo();
    EXPECT_FALSE(session.modified());

    // Save (the class and its side file) marks the saved state too.
    session.storeTranslation(1, "Vyhod");
    session.save();
    ASSERT_FALSE(session.modified());
    session.undo();
    EXPECT_TRUE(session.modified());
    session.redo();
    EXPECT_FALSE(session.modified());

    // Once the saved state was undone and replaced by another change, no undo reaches it.
    session.undo();
    session.storeTranslation(2, "Igrat");
    EXPECT_TRUE(session.modified());
    // The translations are again those of the earlier Russian text save, yet the later save is the
    // one that counts, so the session stays modified.
    session.undo();
    EXPECT_TRUE(session.modified());
    session.undo();
    EXPECT_TRUE(session.modified());
}

TEST_F(UndoTest, APoImportIsOneStep) {
    session.storeTranslation(1, "Vyhod");
    const fs::path po = dir / "ru.po";
    // The message without a context reaches both "Play" lines; the one with context "3" goes to
    // that line alone.
    test::writeFile(po, std::string("msgid \"Play\"\nmsgstr \"Igrat\"\n\n"
                                    "msgctxt \"3\"\nmsgid \"Help\"\nmsgstr \"Pomosch\"\n"));
    window.poPaths.push_back(po.string());
    session.importPo();
    ASSERT_EQ(translations(), (Lines{"Igrat", "Vyhod", "Igrat", "Pomosch"}));

    EXPECT_EQ(session.undo(), (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(translations(), (Lines{"", "Vyhod", "", ""}));
    EXPECT_EQ(session.translatedCount(), 1u);
    session.redo();
    EXPECT_EQ(translations(), (Lines{"Igrat", "Vyhod", "Igrat", "Pomosch"}));
    EXPECT_EQ(session.translatedCount(), 4u);
}

TEST_F(UndoTest, AnotherFileStartsWithoutSteps) {
    session.storeTranslation(0, "Igrat");
    // Saving first leaves nothing modified, so the close needs no queued answer.
    session.saveRussianText();
    session.close();
    EXPECT_FALSE(session.canUndo());
    window.openPaths.push_back((dir / "Menu.class").string());
    session.open();
    ASSERT_TRUE(session.opened());
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.undo().empty());
    // The translation came back from the side file, and reading it is no step to undo.
    EXPECT_EQ(translations(), (Lines{"Igrat", "", "", ""}));
}

}  // namespace
}  // namespace lexorin
