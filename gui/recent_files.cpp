/*
 * Keeps the settings' list of recent files and the menu that shows it in step. remember() and
 * forget() change the list, write the settings and then call updateMenu(), which recaptions items
 * made once by the constructor. A chosen item only emits openRequested().
 */
#include "gui/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "gui/window_settings.h"

namespace lexorin {

RecentFiles::RecentFiles(QMenu* menu, WindowSettings& settings) : menu_(menu), settings_(settings) {
    // All the places exist from the start; an item holds its index, not a path, so it looks up the
    // current list when triggered.
    for (int index = 0; index < WindowSettings::kMaxRecentFiles; ++index) {
        QAction* item = menu_->addAction(QString());
        item->setObjectName(QStringLiteral("RecentFile%1").arg(index + 1));
        connect(item, &QAction::triggered, this, [this, index] {
            // A copy: opening the file changes the list.
            if (index < files().size())
                emit openRequested(QString(files()[index]));
        });
    }
    updateMenu();
}

const QStringList& RecentFiles::files() const {
    return settings_.values.recentFiles;
}

const QString& RecentFiles::lastFolder() const {
    return settings_.values.lastFolder;
}

void RecentFiles::remember(const QString& path) {
    QStringList& files = settings_.values.recentFiles;
    // Removing before prepending keeps a path listed once: A, B, C with C remembered becomes C, A,
    // B. The match is by exact string.
    files.removeAll(path);
    files.prepend(path);
    files = files.mid(0, WindowSettings::kMaxRecentFiles);
    settings_.values.lastFolder = QFileInfo(path).absolutePath();
    settings_.write();
    updateMenu();
}

void RecentFiles::forget(const QString& path) {
    settings_.values.recentFiles.removeAll(path);
    settings_.write();
    updateMenu();
}

void RecentFiles::updateMenu() {
    const QStringList& shown = files();
    const QList<QAction*> items = menu_->actions();
    // The item's position in the menu is the index into the list, so the menu must hold nothing
    // else before these items.
    for (int index = 0; index < items.size(); ++index) {
        QAction* item = items[index];
        item->setVisible(index < shown.size());
        if (index >= shown.size())
            continue;
        // "&1 Menu.class  (/path/to)": the number picks it from the keyboard.
        const QFileInfo file(shown[index]);
        QString name = file.fileName();
        QString folder = QDir::toNativeSeparators(file.absolutePath());
        // Doubled, an ampersand in a name shows as itself instead of marking a key: "a&b.txt"
        // becomes "a&&b.txt". The tenth item reads 10, picked by 0.
        item->setText(
            QStringLiteral("%1 %2  (%3)")
                .arg(index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0"),
                     name.replace(u'&', QStringLiteral("&&")),
                     folder.replace(u'&', QStringLiteral("&&"))));
        item->setToolTip(shown[index]);
    }
    menu_->setEnabled(!shown.isEmpty());
}

}  // namespace lexorin
