/*
 * Gives checkTranslation an original and its translation and compares what it finds with the
 * findings expected. Most tests pass a table of cases to expectFindings, which converts both texts
 * with line, runs the check and flattens the result with described. Whole lists are compared, so
 * an extra finding or another order fails a case too, and each row also shows that the other
 * checks stay silent on it. Tests that need a raw class text, a very long text or the joined names
 * call checkTranslation themselves.
 */
#include "text/translation_checks.h"

#include <gtest/gtest.h>

#include "text/line_text.h"

namespace lexorin {
namespace {

// Line texts from UTF-8 written in the test (the class's form differs only for U+0000).
std::string line(std::string_view utf8) {
    // The result is unwrapped without a test, so a text given here must be one that converts. A
    // text already in the class's form goes to checkTranslation directly.
    return lineTextFromUtf8(utf8).value();
}

struct CheckCase {
    const char* original;
    const char* translation;
    // The findings' names and messages, "name: message" one after the other; empty when clean.
    std::vector<std::string> findings;
    // Last and with a default, so a row can stop after its findings; only the rows about kinds
    // exempt from the unchanged check set it.
    TextKind kind = TextKind::Ordinary;
};

std::vector<std::string> described(const std::vector<CheckFinding>& findings) {
    std::vector<std::string> texts;
    for (const CheckFinding& finding : findings)
        texts.push_back(std::string(checkName(finding.check)) + ": " + finding.message);
    return texts;
}

void expectFindings(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure. The source
        // position is the same for every row, so the two texts are printed to tell which one
        // failed.
        EXPECT_EQ(described(checkTranslation(line(c.original), line(c.translation), c.kind)),
                  c.findings)
            << '"' << c.original << "\" -> \"" << c.translation << '"';
    }
}

// Placeholders are compared as written, width included, and by how often they occur: "%02d:%d"
// against "%02d:%02d" lacks one %02d and has a %d too many. Unnumbered ones take their arguments
// by position, so %s and %d may not swap, while %1$s and {0} may. The percent sign in "100% sure"
// must not be read as the start of one.
TEST(TranslationChecksTest, Placeholders) {
    expectFindings({
        {"Score: %d", "Очки: %d", {}},
        {"Score: %d", "Очки", {"placeholders: %d missing"}},
        {"%s has %d coins", "У %s монет: %d", {}},
        {"%s has %d coins",
         "%d монет у %s",
         {"placeholders: %s, %d in another order; only "
          "numbered ones (%1$s, {0}) may change places"}},
        {"%1$s has %2$d coins", "%2$d монет у %1$s", {}},
        {"{0} of {1}", "{1} из {0}", {}},
        {"Time %02d:%02d", "Время %02d:%02d", {}},
        {"Time %02d:%02d", "Время %02d:%d", {"placeholders: %02d missing; %d not in the original"}},
        {"Total {0,number}",
         "Итого {0}",
         {"placeholders: {0,number} missing; {0} not in the "
          "original"}},
        {"%d + %d", "%d плюс", {"placeholders: %d missing"}},
        {"Level \x01 of \x01", "Уровень \x01 из \x01", {}},
        {"Level \x01 of \x01", "Уровень \x01", {"placeholders: U+0001 missing"}},
        {"Hi \x02!", "Привет!", {"placeholders: U+0002 missing"}},
        {"100% sure", "На 100%", {}},
        {"50%% off", "Скидка 50%%", {}},
        {"Line%n", "Строка", {"placeholders: %n missing"}},
        {"Plain text", "Текст %s", {"placeholders: %s not in the original"}},
    });
}

// Each end is counted separately and both differences share one finding: "  xyz" has 2 and 0
// blanks, " икс  " has 1 and 2. Blanks inside the text do not count.
TEST(TranslationChecksTest, BlanksAtEitherEnd) {
    expectFindings({
        {"Level ", "Уровень ", {}},
        {" of ", " из ", {}},
        {"Level ", "Уровень", {"blanks: no blank at the end, the original has 1"}},
        {"Name", " Имя", {"blanks: 1 blank at the start, the original has none"}},
        {"  xyz",
         " икс  ",
         {"blanks: 1 blank at the start, the original has 2; 2 blanks at the "
          "end, the original has none"}},
        {"\xC2\xA0"
         "a",
         "\xC2\xA0"
         "б",
         {}},
        {"Word", "Сло во", {}},
    });
}

// The pair \r\n is one break, so \n against \r\n is equal and "\r\n\r\n" counts as 2.
TEST(TranslationChecksTest, LineBreaksCountedWhateverTheirForm) {
    expectFindings({
        {"Press 5\nto start", "Нажмите 5\r\nдля начала", {}},
        {"One\r\nTwo", "Один\r\nДва", {}},
        {"One\nTwo", "Один Два", {"line-breaks: no line break, the original has 1"}},
        {"One two", "Один\r\n\r\nДва", {"line-breaks: 2 line breaks, the original has none"}},
    });
}

// Three dots and the single character U+2026 are the same ending, reported as "…", and differ from
// one full stop. Line breaks after the mark are passed over.
TEST(TranslationChecksTest, EndingPunctuationKeptInKind) {
    expectFindings({
        {"Done.", "Готово.", {}},
        {"Quit?", "Выйти?", {}},
        {"Score:", "Счёт:", {}},
        {"Wait!\n", "Ждите!\r\n", {}},
        {"Loading...", "Загрузка\xE2\x80\xA6", {}},
        {"Loading\xE2\x80\xA6", "Загрузка...", {}},
        {"Done.", "Готово", {"punctuation: does not end with \".\" as the original does"}},
        {"Quit?", "Выйти!", {"punctuation: ends with \"!\", the original with \"?\""}},
        {"New game", "Новая игра.", {"punctuation: ends with \".\", the original does not"}},
        {"Loading...", "Загрузка.", {"punctuation: ends with \".\", the original with \"…\""}},
    });
}

// A full stop that ends an abbreviation ends no sentence; what follows the last punctuation
// without ending it (an emoji, a symbol, a no-break space) is looked past.
TEST(TranslationChecksTest, PunctuationLooksPastAbbreviationsAndSymbols) {
    // An abbreviation's stop is accepted whether or not the original ends with one, as both "Sound
    // on" rows show. A symbol passed over does not stand in for a mark: the star after "Победа"
    // still leaves the "!" missing.
    expectFindings({
        // Russian
        {"Sound on", "Звук вкл.", {}},
        {"Sound off", "Звук выкл.", {}},
        {"Score: 10 pts", "Очки: 10 оч.", {}},
        {"Level 2", "2 ур.", {}},
        {"And so on", "и т.д.", {}},
        {"Sound on.", "Звук вкл.", {}},
        {"New game", "Новая игра.", {"punctuation: ends with \".\", the original does not"}},
        {"Goal min", "Цель мин", {}},
        {"Admiral", "Адмирал.", {"punctuation: ends with \".\", the original does not"}},
        // German
        {"For example", "z.B.", {}},
        {"Number", "Nr.", {}},
        {"Sound and so on", "Ton usw.", {}},
        // French, with a no-break space before "!" and a narrow one before "?"
        {"Welcome!", "Bienvenue\xC2\xA0!", {}},
        {"Ready?", "Prêt\xE2\x80\xAF?", {}},
        {"Wait and so on", "Attendez etc.", {}},
        // Emoji and symbols after the punctuation
        {"Great work!", "Отлично! \xF0\x9F\x98\x80", {}},
        {"Great work!", "Отлично!\xE2\x9D\xA4\xEF\xB8\x8F", {}},
        {"A win!", "Победа \xE2\x98\x85",
         {"punctuation: does not end with \"!\" as the original does"}},
        {"Score up", "Очки +", {}},
    });
}

// The limit itself is allowed: 6 / 4 = 1.5 gives no finding, 8 / 4 = 2.0 does.
TEST(TranslationChecksTest, LengthAsTheStatusBarWarns) {
    expectFindings({
        {"Play", "Играть", {}},  // 6 characters of 4: exactly half again
        {"Play", "Начать", {}},
        {"Play", "Поиграть", {"length: 2.0 times as long as the original"}},
        // Characters as seen: a letter with its combining accent counts once.
        {"Exit",
         "Выхо\xCC\x81"
         "д",
         {}},
    });
    const std::string original = "Long";
    // More than the 65535 bytes that the two-byte length of a class's Utf8 entry can express, yet
    // only the ratio is to be reported: 70000 / 4 = 17500.0.
    const std::string tooLong(70000, 'x');
    const std::vector<CheckFinding> findings =
        checkTranslation(original, tooLong, TextKind::Ordinary);
    // What a class file can hold is the unit's to tell (unwritable); length keeps the ratio.
    ASSERT_EQ(findings.size(), 1u);
    // The size assertion has to come first, since front() on an empty vector is undefined.
    EXPECT_EQ(findings.front().check, TranslationCheck::Length);
    EXPECT_EQ(findings.front().message, "17500.0 times as long as the original");
}

// Texts that differ only in the form of their line breaks count as unchanged. The exemption for
// paths and component names follows from the kind passed in.
TEST(TranslationChecksTest, UnchangedUnlessProbablyNotForTranslation) {
    expectFindings({
        {"Menu", "Menu", {"unchanged: the translation is the original itself"}},
        {"Привет", "Привет", {"unchanged: the translation is the original itself"}},
        {"One\nTwo", "One\r\nTwo", {"unchanged: the translation is the original itself"}},
        {"Menu", "Меню", {}},
        {"/menu.png", "/menu.png", {}, TextKind::ResourcePath},
        {"rx;ry", "rx;ry", {}, TextKind::RecordComponentNames},
        {"---", "---", {}},  // nothing to read, nothing to translate
    });
}

TEST(TranslationChecksTest, OnlyTranslatedLinesAreChecked) {
    // An empty translation means not translated yet. Compared like any other, it would lack both
    // the %d and the line break.
    EXPECT_TRUE(checkTranslation(line("Score: %d\n"), "", TextKind::Ordinary).empty());
}

TEST(TranslationChecksTest, SeveralFindingsInTheirOrderAndJoinedNames) {
    // "Счёт" lacks the %d, the full stop and the final line break, and that break must not be
    // reported as a missing blank as well.
    const std::vector<CheckFinding> findings =
        checkTranslation(line("Score: %d.\n"), line("Счёт"), TextKind::Ordinary);
    EXPECT_EQ(joinedCheckNames(findings), "placeholders, line-breaks, punctuation");
}

TEST(TranslationChecksTest, TheClassFormOfZeroIsAMarkerToo) {
    // C0 80 is how a class file stores U+0000. It is not valid UTF-8, so this text bypasses line.
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x80 escape.
    const std::string original =
        "a\xC0\x80"
        "b";
    EXPECT_EQ(described(checkTranslation(original, "аб", TextKind::Ordinary)),
              std::vector<std::string>{"placeholders: U+0000 missing"});
}

}  // namespace
}  // namespace lexorin
