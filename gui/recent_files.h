// File, Open Recent: the last files opened or saved as, the latest first, and the folder the
// open dialog starts in. Kept in the window's settings; the menu's items keep their places and
// only change their captions, since one of them may be the item being triggered.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace lexorin {

class WindowSettings;

class RecentFiles final : public QObject {
    Q_OBJECT

  public:
    /// Fills `menu` (File, Open Recent) from `settings`, which it writes as the files change.
    RecentFiles(QMenu* menu, WindowSettings& settings);

    const QStringList& files() const;
    /// The folder of the file opened last; empty at the first run.
    const QString& lastFolder() const;
    /// Puts `path` first, and its folder as the one to open from.
    void remember(const QString& path);
    /// Drops `path`, a file gone since.
    void forget(const QString& path);

  signals:
    /// An item of the menu was chosen: the file to open.
    void openRequested(const QString& path);

  private:
    void updateMenu();

    QMenu* menu_;
    WindowSettings& settings_;
};

}  // namespace lexorin
