// The Russian interface: chosen by the locale, the window's texts and the session's messages in
// Russian, English otherwise.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <cstdlib>

#include "gui/interface_language.h"
#include "gui/message_texts.h"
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
    EXPECT_EQ(menuTitles(window),
              (QStringList{QStringLiteral(u"&Файл"), QStringLiteral(u"&Правка"),
                           QStringLiteral(u"&Настройки"), QStringLiteral(u"&Справка")}));
    EXPECT_EQ(window.findChild<QAction*>("Open2")->text(), QStringLiteral(u"&Открыть..."));

    // The session's messages, whole and with their names and numbers.
    struct Case {
        const char* english;
        const char16_t* russian;
    } cases[] = {
        {"Error while open file", u"Ошибка при открытии файла"},
        {"Saved game.jar: 42 translations, 1 refused",
         u"Сохранено game.jar: переводов: 42, отклонено: 1"},
        {"Saved Menu.rus: 1 translation", u"Сохранено Menu.rus: переводов: 1"},
        {"These translations are too long for a class file and were not saved, lines: 1, 2 and "
         "3 more. Shorten them and save again.",
         u"Эти переводы слишком длинны для файла класса и не сохранены, строки: 1, 2 и ещё 3. "
         u"Сократите их и сохраните снова."},
        {"2 of 5 classes did not load; they are not in the list and are saved unchanged:\n"
         "a.class (it is no class file the model reads)",
         u"Не загрузилось классов: 2 из 5; их нет в списке, и они сохраняются без изменений:\n"
         u"a.class (it is no class file the model reads)"},
        {"Unable to write to /tmp/%2.rus", u"Не удалось записать /tmp/%2.rus"},
        {"a reason only the model knows", u"a reason only the model knows"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translatedMessage(QString::fromUtf8(c.english)), QString::fromUtf16(c.russian))
            << c.english;
}

TEST(RussianInterfaceTest, OtherLocalesKeepTheEnglishTexts) {
    for (const char* name : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        const InterfaceLanguage language{QLocale(QString::fromLatin1(name))};
        EXPECT_FALSE(language.translated()) << name;
        TForm1 window;
        EXPECT_EQ(menuTitles(window), (QStringList{"&File", "&Edit", "&Settings", "&Help"}))
            << name;
        EXPECT_EQ(translatedMessage(QStringLiteral("Error while open file")),
                  "Error while open file");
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
