// Find and replace on line texts: case, whole words, characters beyond the BMP, and a replace
// through the session as one step to undo.
#include "translation/text_replace.h"

#include <gtest/gtest.h>

#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

// Line texts written as UTF-8 in the test.
std::string line(std::string_view utf8) {
    // The result is unwrapped without a check, so every literal passed here has to be convertible
    // to line text.
    return lineTextFromUtf8(utf8).value();
}

// Each row is run through both the counting and the replacing function with the same options, so
// the two have to agree on what an occurrence is.
TEST(TextReplaceTest, ReplacesByCaseAndWholeWords) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool matchCase;
        // Letters, digits and the underscore continue a word: in "hero heroes superhero hero_1
        // hero" only the first and last "hero" stand alone, giving 2, while the full stop in
        // "кот." ends the word.
        bool wholeWords;
        size_t count;
        const char* result;
    } cases[] = {
        {"Hero and hero, HERO", "hero", "Knight", false, false, 3, "Knight and Knight, Knight"},
        {"Hero and hero, HERO", "hero", "Knight", true, false, 1, "Hero and Knight, HERO"},
        {"Герой, ГЕРОЙ и герой", "герой", "Рыцарь", false, false, 3, "Рыцарь, Рыцарь и Рыцарь"},
        {"Ёлка ёлка", "ЁЛКА", "ель", false, false, 2, "ель ель"},
        {"hero heroes superhero hero_1 hero", "hero", "X", false, true, 2,
         "X heroes superhero hero_1 X"},
        {"Кот котёнок кот.", "кот", "Пёс", false, true, 2, "Пёс котёнок Пёс."},
        {"aaaa", "aa", "a", true, false, 2, "aa"},  // no overlap, not again
        {"ab", "b", "bb", true, false, 1, "abb"},   // never into what was put in
        {"x\xF0\x9F\x98\x80y", "\xF0\x9F\x98\x80", "-", true, false, 1, "x-y"},  // U+1F600
        {"Level\r\nup", "\r\n", " ", true, false, 1, "Level up"},
        {"nothing here", "zzz", "y", false, false, 0, "nothing here"},
        {"empty find", "", "y", false, false, 0, "empty find"},
    };
    for (const Case& c : cases) {
        std::string text = line(c.text);
        const ReplaceOptions options{c.matchCase, c.wholeWords};
        // Counting comes before the replace because the replace edits text in place. It works on
        // UTF-16, so both the text and the search text are converted first.
        EXPECT_EQ(
            countOccurrences(utf16FromLineText(text), utf16FromLineText(line(c.find)), options),
            c.count)
            << c.text << " / " << c.find;
        // For "aaaa" with "aa" to "a", the matches start at 0 and 2, the search resumes behind
        // each one, and the resulting "aa" is not searched again: the count is 2.
        EXPECT_EQ(replaceInLineText(text, line(c.find), line(c.replacement), options), c.count)
            << c.text << " / " << c.find;
        EXPECT_EQ(text, line(c.result)) << c.text << " / " << c.find;
    }
}

// The bytes are given directly instead of through line(), since they are not valid UTF-8. A
// conversion to UTF-16 and back could alter them, so a text without a match has to be left
// untouched.
TEST(TextReplaceTest, ALineWithoutAnOccurrenceKeepsItsBytes) {
    std::string text = "a\xED\xA0\x80 \xFF";  // a lone surrogate and a byte that is no UTF-8
    const std::string before = text;
    EXPECT_EQ(replaceInLineText(text, "zz", "y", {}), 0u);
    EXPECT_EQ(text, before);
}

TEST(TextReplaceTest, ReplaceInTranslationsIsOneStepOverTheLinesGiven) {
    test::TempDir dir;
    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session{window};
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    for (const char* text : {"One", "Two", "Three", "Four"})
        builder.string(text);
    test::writeFile(dir / "Menu.class", builder.build());
    window.openPaths.push_back((dir / "Menu.class").string());
    session.open();
    ASSERT_TRUE(session.opened());
    session.storeTranslation(0, line("Герой идёт"));
    session.storeTranslation(1, line("герой и ГЕРОЙ"));
    session.storeTranslation(3, line("Герой"));
    // Saving here makes the three typed translations the saved state, so a later modified() can
    // only come from the replace.
    session.saveRussianText();

    // Line 3 is not among the lines given (the filter hides it); line 2 has no translation.
    const auto replaced =
        session.replaceInTranslations({0, 1, 2, 9}, line("герой"), line("Рыцарь"), {});
    EXPECT_EQ(replaced.occurrences, 3u);
    EXPECT_EQ(replaced.lines, 2u);
    EXPECT_EQ(session.items().record(0).translation, line("Рыцарь идёт"));
    EXPECT_EQ(session.items().record(1).translation, line("Рыцарь и Рыцарь"));
    EXPECT_EQ(session.items().record(2).translation, "");
    EXPECT_EQ(session.items().record(3).translation, line("Герой"));
    EXPECT_TRUE(session.modified());

    // One undo restores both lines and returns their indexes; a step per line would bring back
    // only one of them.
    EXPECT_EQ(session.undo(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(session.items().record(1).translation, line("герой и ГЕРОЙ"));
    EXPECT_FALSE(session.modified());

    // Nothing found: no step.
    session.redo();
    // After the redo the replace is the latest step again. Had this fruitless search added a step,
    // the next undo would take back that one and the session would stay modified.
    EXPECT_EQ(session.replaceInTranslations({0, 1, 2, 3}, line("дракон"), line("x"), {}).lines, 0u);
    session.undo();
    EXPECT_FALSE(session.modified());
}

}  // namespace
}  // namespace lexorin
