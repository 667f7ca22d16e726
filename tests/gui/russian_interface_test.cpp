// The Russian interface: chosen by the locale, the window's texts and the session's messages in
// Russian, English otherwise.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "gui/interface_language.h"
#include "gui/problem_texts.h"
#include "platform/error.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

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
        const char16_t* russian;
    };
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
        // The system's reasons after the message, each in Russian; an unknown one stays.
        {unableToWrite("/tmp/game.jar", ENOSPC),
         u"Не удалось записать /tmp/game.jar: На устройстве не осталось свободного места"},
        {unableToWrite("/media/a: b/game.rus", EROFS),
         u"Не удалось записать /media/a: b/game.rus: Файловая система доступна только для чтения"},
        {unableToWrite("/tmp/Menu.class", EACCES),
         u"Не удалось записать /tmp/Menu.class: Отказано в доступе"},
        {Problem(ProblemId::UnableToReadBecause).with("/tmp/a.po").with(reasonProblem(ENOENT)),
         u"Не удалось прочитать /tmp/a.po: Нет такого файла или каталога"},
        {Problem(ProblemId::UnableToWriteBecause)
             .with("/tmp/a.rus")
             .with(Problem(ProblemId::SystemReason, {"An error no table knows"})),
         u"Не удалось записать /tmp/a.rus: An error no table knows"},
        {Problem(ProblemId::UnusableSideFile).with("/g/game.rus").with(reasonProblem(kNotText)),
         u"/g/game.rus нельзя использовать как файл перевода (Это не текстовый файл): Lexorin его "
         u"не перезаписывает; переместите его в другое место"},
        {Problem(ProblemId::LinkNotSideFile, {"/g/game.rus", "/etc/passwd"}),
         u"Не удалось записать /g/game.rus: это ссылка на /etc/passwd, а это не файл перевода"},
        {Problem(ProblemId::JadNotWrittenBecause)
             .with("/g/game.jad")
             .with(Problem(ProblemId::JadTooLarge))
             .with("1234"),
         u"Архив сохранён, но не удалось записать /g/game.jad (он больше 4 МиБ, а больше Lexorin "
         u".jad не читает); значение MIDlet-Jar-Size должно быть 1234"},
        {Problem(ProblemId::NoArchiveForJad, {"Game.jad"})
             .with(Problem(ProblemId::JadLookedForEither, {"/g/a.jar", "/g/b.jar"})),
         u"Не найден архив для Game.jad: искали /g/a.jar и /g/b.jar."},
        {Problem(ProblemId::BlanksAtEnd)
             .with(Problem(ProblemId::NoBlank))
             .with(Problem::plain("1")),
         u"в конце нет пробелов, в оригинале 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problemText(c.problem), QString::fromUtf16(c.russian)) << c.problem;
}

// Every problem the layers below can report has its entry in the window's table, with the same
// English, and its Russian; only the texts made of names alone read the same in both.
TEST(RussianInterfaceTest, EveryProblemHasItsRussianText) {
    EXPECT_TRUE(problemsTheWindowLacks().empty());
    const InterfaceLanguage language(QLocale(QStringLiteral("ru_RU.UTF-8")));
    ASSERT_TRUE(language.translated());
    const std::set<ProblemId> namesAlone = {ProblemId::Plain, ProblemId::InFile,
                                            ProblemId::EntryWithReason, ProblemId::EntryReason,
                                            ProblemId::LineInEntry, ProblemId::BothParts,
                                            // Its words are translated by their own table.
                                            ProblemId::SystemReason};
    for (ProblemId id : allProblems()) {
        if (namesAlone.contains(id))
            continue;
        for (long long count : {1LL, 3LL, 5LL}) {
            const std::optional<long long> n =
                problemCounts(id) ? std::optional<long long>(count) : std::nullopt;
            const std::string_view english = englishForm(id, n);
            EXPECT_NE(translatedForm(id, n),
                      QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size())))
                << problemKey(id) << " lacks its Russian";
        }
    }
}

TEST(RussianInterfaceTest, OtherLocalesKeepTheEnglishTexts) {
    for (const char* name : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        const InterfaceLanguage language{QLocale(QString::fromLatin1(name))};
        EXPECT_FALSE(language.translated()) << name;
        TForm1 window;
        EXPECT_EQ(menuTitles(window), (QStringList{"&File", "&Edit", "&Settings", "&Help"})) << name;
        EXPECT_EQ(problemText(Problem(ProblemId::ErrorWhileOpen)), "Error while open file");
        EXPECT_EQ(problemText(Problem(ProblemId::Saved, {"a.jar"}).counting(1)),
                  "Saved a.jar: 1 translation");
        EXPECT_EQ(problemText(Problem(ProblemId::Saved, {"a.jar"}).counting(2)),
                  "Saved a.jar: 2 translations");
    }
}

// Run by its own test entry with LANG=ru_RU.UTF-8, as the program is started (tests/CMakeLists).
TEST(RussianInterfaceTest, TheSystemLocaleChoosesRussian) {
    if (!std::getenv("LEXORIN_TEST_SYSTEM_LOCALE"))
        GTEST_SKIP() << "run with LANG=ru_RU.UTF-8 and LEXORIN_TEST_SYSTEM_LOCALE=1";
    const InterfaceLanguage language;
    ASSERT_TRUE(language.translated()) << QLocale::system().name().toStdString();
    TForm1 window;
    EXPECT_EQ(menuTitles(window).first(), QStringLiteral(u"&Файл"));
}

}  // namespace
}  // namespace lexorin::test
