// A line's review flag and note through the session: toggled, cleared by typing and by Ctrl+Enter,
// left alone by Apply to Identical Texts and Replace All, undone and redone, saved and read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/session_lines.h"
#include "tests/support/temp_dir.h"
#include "text/translatable_strings.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

using Lines = std::vector<std::string>;

// Opens a class of four strings in one session. "Play" stands at both 0 and 2, which gives Apply
// to Identical Texts a second line to fill, while "Quit" and "Help" show that other lines are left
// alone.
class ReviewSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(dir / "Menu.class", test::classWith({"Play", "Quit", "Play", "Help"}));
        reopen();
    }

    // Queues the path anew for each opening. It serves both SetUp and the step that closes the
    // session and opens the saved file again.
    void reopen() {
        window.openPaths.push_back((dir / "Menu.class").string());
        session.open();
        ASSERT_TRUE(session.opened());
    }

    /// Each line as "translation", then "?" while it needs review and "#note" for its note.
    Lines lines() const { return test::reviewedLines(session); }

    test::TempDir dir;
    test::RecordingMessageService messages;
    test::FakeWindow window;
    // Declared last because it is built on `window`: members are constructed in order and
    // destroyed in reverse, so the window outlives the session.
    TranslationSession session{window};
};

// One session runs through the whole table, and each step starts from the state the previous one
// left. The undo and redo steps depend on this most, so a step inserted or moved changes what the
// later rows must expect.
TEST_F(ReviewSessionTest, TheFlagAndTheNoteFollowEveryChangeAndSurviveASave) {
    using Action = std::function<void(TranslationSession&)>;
    // Each row holds an action and the state due after it: all four lines, how many need review,
    // and whether there is something to save.
    const struct Step {
        const char* what;
        Action action;
        Lines lines;
        size_t toReview;
        bool modified;
    } steps[] = {
        {"an untranslated line cannot need review",
         [](TranslationSession& s) { EXPECT_FALSE(s.toggleNeedsReview(0)); },
         {"", "", "", ""},
         0,
         false},
        {"typed",
         [](TranslationSession& s) { s.storeTranslation(0, "Igrat"); },
         {"Igrat", "", "", ""},
         0,
         true},
        {"saved",
         [](TranslationSession& s) { s.saveRussianText(); },
         {"Igrat", "", "", ""},
         0,
         false},
        {"toggled: the flag alone is a change to save",
         [](TranslationSession& s) { EXPECT_TRUE(s.toggleNeedsReview(0)); },
         {"Igrat?", "", "", ""},
         1,
         true},
        {"Apply to Identical Texts gives the translation, not the flag",
         [](TranslationSession& s) { EXPECT_EQ(s.applyToIdenticalTexts(0), 1u); },
         {"Igrat?", "", "Igrat", ""},
         1,
         true},
        {"Replace All keeps the flag",
         [](TranslationSession& s) {
             s.replaceInTranslations({0, 2}, "rat", "raj", {});
         },
         {"Igraj?", "", "Igraj", ""},
         1,
         true},
        {"a note",
         [](TranslationSession& s) { s.storeNote(0, "fits the screen?"); },
         {"Igraj?#fits the screen?", "", "Igraj", ""},
         1,
         true},
        {"the same translation stored again keeps the flag",
         [](TranslationSession& s) { s.storeTranslation(0, "Igraj"); },
         {"Igraj?#fits the screen?", "", "Igraj", ""},
         1,
         true},
        {"a changed translation typed is reviewed",
         [](TranslationSession& s) { s.storeTranslation(0, "Igrat"); },
         {"Igrat#fits the screen?", "", "Igraj", ""},
         0,
         true},
        {"undo: the flag comes back with the translation",
         [](TranslationSession& s) { EXPECT_EQ(s.undo(), std::vector<size_t>{0}); },
         {"Igraj?#fits the screen?", "", "Igraj", ""},
         1,
         true},
        {"Ctrl+Enter on it: reviewed",
         [](TranslationSession& s) { EXPECT_TRUE(s.setNeedsReview(0, false)); },
         {"Igraj#fits the screen?", "", "Igraj", ""},
         0,
         true},
        {"undo of Ctrl+Enter",
         [](TranslationSession& s) { s.undo(); },
         {"Igraj?#fits the screen?", "", "Igraj", ""},
         1,
         true},
        {"redo of Ctrl+Enter",
         [](TranslationSession& s) { s.redo(); },
         {"Igraj#fits the screen?", "", "Igraj", ""},
         0,
         true},
        {"flag another",
         [](TranslationSession& s) { s.toggleNeedsReview(2); },
         {"Igraj#fits the screen?", "", "Igraj?", ""},
         1,
         true},
        {"emptied: no translation, no flag; the note stays",
         [](TranslationSession& s) {
             s.toggleNeedsReview(0);
             s.storeTranslation(0, "");
         },
         {"#fits the screen?", "", "Igraj?", ""},
         1,
         true},
        {"a note on an untranslated line",
         [](TranslationSession& s) { s.storeNote(3, "later"); },
         {"#fits the screen?", "", "Igraj?", "#later"},
         1,
         true},
        {"the note taken back",
         [](TranslationSession& s) { s.undo(); },
         {"#fits the screen?", "", "Igraj?", ""},
         1,
         true},
        {"saved into the class and the side file, then opened again",
         [this](TranslationSession& s) {
             // After the reopening, flags and notes can only come from what was saved, and a
             // freshly opened file has no changes.
             s.save();
             s.close();
             reopen();
         },
         {"#fits the screen?", "", "Igraj?", ""},
         1,
         false},
        {"undone back to the save",
         [](TranslationSession& s) {
             // The toggle alone would be a change; undoing it returns to the saved state, so
             // modified() has to be false again.
             s.toggleNeedsReview(2);
             s.undo();
         },
         {"#fits the screen?", "", "Igraj?", ""},
         1,
         false},
    };
    for (const Step& step : steps) {
        // Names the step in any failure, since all rows share the checks below.
        SCOPED_TRACE(step.what);
        step.action(session);
        EXPECT_EQ(lines(), step.lines);
        EXPECT_EQ(session.needsReviewCount(), step.toReview);
        EXPECT_EQ(session.modified(), step.modified);
    }
    // The class took the translation that needs review: the translator wants to try it.
    StringList saved;
    collectStrings(*load((dir / "Menu.class").string()), saved);
    EXPECT_EQ(saved.text(2), "Igraj");
}

TEST_F(ReviewSessionTest, APoImportIsOneStepForTranslationsFlagsAndNotes) {
    session.storeTranslation(1, "Vyhod");
    session.toggleNeedsReview(1);
    // The context is the line's position, the fuzzy mark becomes the review flag and the "# "
    // comment becomes the note. The last message has a note but no translation.
    test::writeFile(
        dir / "in.po",
        std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "# ask the designer\n#, fuzzy\nmsgctxt \"0\"\nmsgid \"Play\"\n"
                    "msgstr \"Igrat\"\n\n"
                    "msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Vyhod\"\n\n"
                    "# no translation yet\nmsgctxt \"3\"\nmsgid \"Help\"\nmsgstr \"\"\n"));
    window.poPaths.push_back((dir / "in.po").string());
    session.importPo();
    EXPECT_EQ(lines(), (Lines{"Igrat?#ask the designer", "Vyhod", "", "#no translation yet"}));
    EXPECT_EQ(session.needsReviewCount(), 1u);
    EXPECT_EQ(window.log.back(),
              "po summary 1 imported, 1 unchanged, 0 not found, 1 fuzzy, 0 refused; "
              "notes changed: 2");
    session.undo();
    // A single undo takes back the translation, the flag change and both notes, yet keeps what was
    // typed and flagged before the import.
    EXPECT_EQ(lines(), (Lines{"", "Vyhod?", "", ""}));
}

}  // namespace
}  // namespace lexorin
