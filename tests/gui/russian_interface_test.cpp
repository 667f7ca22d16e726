// The Russian interface: chosen by the locale, the window's texts and the session's messages in
// Russian, English otherwise.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <cstdlib>
#include <set>

#include "gui/interface_language.h"
#include "gui/problem_texts.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

// Checks which language a locale gives the interface, and that menu titles and problem texts
// follow it. Each test keeps an InterfaceLanguage in scope while it reads translated texts, and
// makes it before any TForm1, so that texts set while the window is built can already be in that
// language. Problems are built by hand and turned into text with problemText, so no file has to be
// opened. The helper returns the menu bar's titles in order, with their "&" marks.
QStringList menuTitles(const TForm1& window) {
    QStringList titles;
    for (const QAction* menu : window.menuBar()->actions())
        titles << menu->text();
    return titles;
}

TEST(RussianInterfaceTest, ARussianLocaleGivesRussianTextsAndMessages) {
    const InterfaceLanguage language(QLocale(QStringLiteral("ru_RU.UTF-8")));
    ASSERT_TRUE(language.translated());
    TForm1 window;
    EXPECT_EQ(menuTitles(window), (QStringList{QStringLiteral(u"&Файл"), QStringLiteral(u"&Правка"),
                                               QStringLiteral(u"&Настройки"),
                                               QStringLiteral(u"&Справка")}));
    EXPECT_EQ(window.findChild<QAction*>("Open2")->text(), QStringLiteral(u"&Открыть..."));

    // The session's messages, whole and with their names and numbers.
    struct Case {
        Problem problem;
        // Zero-terminated UTF-16, as QString::fromUtf16 is given no length when the cases are
        // compared.
        const char16_t* russian;
    };
    // The cases cover the ways a problem is put together. Names in braces and problems added by
    // with() fill places in the text, then() adds a part after a comma, and detail() adds a line
    // below. So Saved with "game.jar" and count 42, then Refused with count 1, reads as one
    // sentence ending in "42, отклонено: 1".
    const Case cases[] = {
        {Problem(ProblemId::ErrorWhileOpen), u"Ошибка при открытии файла"},
        {Problem(ProblemId::Saved, {"game.jar"})
             .counting(42)
             .then(Problem(ProblemId::Refused).counting(1)),
         u"Сохранено game.jar: переводов: 42, отклонено: 1"},
        {Problem(ProblemId::Saved, {"Menu.rus"}).counting(1), u"Сохранено Menu.rus: переводов: 1"},
        {Problem(ProblemId::TooLongForClassMore, {"1, 2"}).counting(3),
         u"Эти переводы слишком длинны для файла класса и не сохранены, строки: 1, 2 и ещё 3. "
         u"Сократите их и сохраните снова."},
        {Problem(ProblemId::ClassesNotLoaded, {"2", "5"})
             .detail(Problem(ProblemId::EntryWithReason, {"a.class"})
                         .with(Problem(ProblemId::NoClassTheModelReads))),
         u"Не загрузилось классов: 2 из 5; их нет в списке, и они сохраняются без изменений:\n"
         u"a.class (это не файл класса, который можно прочитать)"},
        // A name holding "%2" stays as it is.
        {Problem(ProblemId::UnableToWrite, {"/tmp/%2.rus"}), u"Не удалось записать /tmp/%2.rus"},
        {Problem::plain("a library's own words"), u"a library's own words"},
        {Problem(ProblemId::NoArchiveForJad, {"Game.jad"})
             .with(Problem(ProblemId::JadLookedForEither, {"/g/a.jar", "/g/b.jar"})),
         u"Не найден архив для Game.jad: искали /g/a.jar и /g/b.jar."},
        {Problem(ProblemId::BlanksAtEnd)
             .with(Problem(ProblemId::NoBlank))
             .with(Problem::plain("1")),
         u"в конце нет пробелов, в оригинале 1"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the streamed problem tells which
    // one failed.
    for (const Case& c : cases)
        EXPECT_EQ(problemText(c.problem), QString::fromUtf16(c.russian)) << c.problem;
}

// Every problem the layers below can report has its entry in the window's table, with the same
// English, and its Russian; only the texts made of names alone read the same in both.
TEST(RussianInterfaceTest, EveryProblemHasItsRussianText) {
    EXPECT_TRUE(problemsTheWindowLacks().empty());
    const InterfaceLanguage language(QLocale(QStringLiteral("ru_RU.UTF-8")));
    ASSERT_TRUE(language.translated());
    const std::set<ProblemId> namesAlone = {ProblemId::Plain,           ProblemId::InFile,
                                            ProblemId::EntryWithReason, ProblemId::EntryReason,
                                            ProblemId::LineInEntry,     ProblemId::BothParts};
    for (ProblemId id : allProblems()) {
        if (namesAlone.contains(id))
            continue;
        // One count for each Russian plural form: 1 перевод, 3 перевода, 5 переводов. A form left
        // out for any of them would show up here.
        for (long long count : {1LL, 3LL, 5LL}) {
            // A problem without a count gets nullopt, so its three passes compare the same text.
            const std::optional<long long> n =
                problemCounts(id) ? std::optional<long long>(count) : std::nullopt;
            // A string_view need not end in a zero, so its size is passed along with its data.
            const std::string_view english = englishForm(id, n);
            // This only proves that the text differs from the English; the exact Russian wording
            // is compared in the cases of the test above.
            EXPECT_NE(translatedForm(id, n),
                      QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size())))
                << problemKey(id) << " lacks its Russian";
        }
    }
}

TEST(RussianInterfaceTest, OtherLocalesKeepTheEnglishTexts) {
    for (const char* name : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        // Made anew in each pass and destroyed after that pass's window, so every locale is tried
        // with its own language object.
        const InterfaceLanguage language{QLocale(QString::fromLatin1(name))};
        EXPECT_FALSE(language.translated()) << name;
        TForm1 window;
        EXPECT_EQ(menuTitles(window), (QStringList{"&File", "&Edit", "&Settings", "&Help"})) << name;
        EXPECT_EQ(problemText(Problem(ProblemId::ErrorWhileOpen)), "Error while open file");
        // Counts 1 and 2 check that English, too, picks its plural by number: "1 translation" but
        // "2 translations".
        EXPECT_EQ(problemText(Problem(ProblemId::Saved, {"a.jar"}).counting(1)),
                  "Saved a.jar: 1 translation");
        EXPECT_EQ(problemText(Problem(ProblemId::Saved, {"a.jar"}).counting(2)),
                  "Saved a.jar: 2 translations");
    }
}

// Run by its own test entry with LANG=ru_RU.UTF-8, as the program is started (tests/CMakeLists).
TEST(RussianInterfaceTest, TheSystemLocaleChoosesRussian) {
    // Only the variable's presence is tested, so any value, even "0", lets the test run.
    if (!std::getenv("LEXORIN_TEST_SYSTEM_LOCALE"))
        GTEST_SKIP() << "run with LANG=ru_RU.UTF-8 and LEXORIN_TEST_SYSTEM_LOCALE=1";
    // No locale is passed, unlike in the other tests, so the result depends on the environment the
    // process was started with.
    const InterfaceLanguage language;
    ASSERT_TRUE(language.translated()) << QLocale::system().name().toStdString();
    TForm1 window;
    EXPECT_EQ(menuTitles(window).first(), QStringLiteral(u"&Файл"));
}

}  // namespace
}  // namespace lexorin::test
