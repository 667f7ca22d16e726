// The menus as a keyboard user meets them: one access key picks one item in each menu, in
// English and in Russian, and the shortcut list names every command that has a key.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <map>

#include "gui/interface_language.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

// Every command of the menus, submenus included.
QList<QAction*> menuCommands(const QList<QAction*>& items) {
    QList<QAction*> commands;
    for (QAction* item : items) {
        if (item->menu())
            commands += menuCommands(item->menu()->actions());
        else if (!item->isSeparator())
            commands << item;
    }
    return commands;
}

// The items of `menu` (the menu bar's titles too) sharing an access key, by key: "F: &Find, Ne&xt
// Finding"; the same for every submenu.
QStringList sharedAccessKeys(const QString& name, const QList<QAction*>& items) {
    QStringList shared;
    std::map<QString, QStringList> byKey;
    static const QRegularExpression accessKey(QStringLiteral("&([^&])"));
    for (const QAction* item : items) {
        if (item->isSeparator())
            continue;
        const QRegularExpressionMatch key = accessKey.match(QString(item->text()).remove("&&"));
        if (key.hasMatch())
            byKey[key.captured(1).toUpper()] << item->text();
        if (item->menu())
            shared += sharedAccessKeys(item->text(), item->menu()->actions());
    }
    for (const auto& [key, texts] : byKey) {
        if (texts.size() > 1)
            shared << name + " " + key + ": " + texts.join(", ");
    }
    return shared;
}

TEST(MenusTest, AccessKeysAreUniqueInEveryMenuInEnglishAndRussian) {
    ClearedSettings cleared;
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(locale);
        const InterfaceLanguage language{QLocale(QString::fromLatin1(locale))};
        ASSERT_EQ(language.translated(), std::string(locale) != "C");
        TForm1 window;
        // The recent files' numbers are keys too.
        for (int i = 0; i < 3; ++i) {
            TempDir dir;
            writeFile(dir / "Menu.class", classWith({"Play"}));
            window.openFile(QString::fromStdString((dir / "Menu.class").string()));
        }
        EXPECT_EQ(sharedAccessKeys("menu bar", window.menuBar()->actions()), QStringList())
            << "every menu item with an access key";
        EXPECT_EQ(window.findChild<QMenu*>("Edit1")->actions().size(), 28);
    }
}

TEST_F(WindowTest, ShortcutListNamesEveryCommandWithAKey) {
    QStringList listed;
    for (const auto& [keys, what] : window.shortcutList())
        listed << keys + " = " + what;
    for (const QAction* command : menuCommands(window.menuBar()->actions())) {
        if (command->shortcuts().isEmpty())
            continue;
        const QString key = command->shortcuts().first().toString(QKeySequence::NativeText);
        EXPECT_TRUE(std::ranges::any_of(listed,
                                        [&](const QString& line) {
                                            return line.startsWith(key + " = ") ||
                                                   line.startsWith(key + ", ");
                                        }))
            << key.toStdString() << " of " << command->objectName().toStdString();
    }
    EXPECT_TRUE(listed.contains("F8 = Next Finding")) << listed.join('\n').toStdString();
    EXPECT_TRUE(listed.contains("Shift+F8 = Previous Finding"));
    EXPECT_TRUE(listed.contains("Ctrl+Return, Ctrl+Enter = Store and Go to Next Untranslated"));
}

}  // namespace
}  // namespace lexorin::test
