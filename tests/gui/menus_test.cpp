// The menus as a keyboard user meets them: the shortcut list names every command that has a key.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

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
