// Files in the window: recent files, the folder the open dialog starts in, dropped files and
// games opened by their .jad.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>

#include "tests/gui/window_fixture.h"
#include "tests/support/class_builder.h"
#include "tests/support/zip_builder.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Opens files through the recent menu, the open dialog, drops and .jad descriptors, and judges the
// outcome by the session's file name and the recent list. That list and the last folder are kept
// outside any one window, so several tests create a second TForm1 to stand for the next start. A
// translation left unsaved makes the next open ask a question, and its reply must be queued
// beforehand.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class FilesTest : public WindowTest {
  protected:
    QMenu* recentMenu() const { return window.findChild<QMenu*>("RecentFiles1"); }
    QStringList recentCaptions() const {
        QStringList captions;
        // Hidden items are passed over, so the captions are what a user would see in the menu.
        for (const QAction* item : recentMenu()->actions()) {
            if (item->isVisible())
                captions << item->text();
        }
        return captions;
    }
    /// Drops `paths` on `target` as a file manager would, then lets the window act on it.
    bool drop(QWidget* target, const QList<fs::path>& paths) {
        // The events keep only a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& path : paths)
            urls << QUrl::fromLocalFile(qs(path));
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A target that refuses the drag on entering never gets a drop, so none is sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Lets work that the drop handler queued run now, so callers see the file open, or the
        // question answered, on return.
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    }
};

TEST_F(FilesTest, RecentFilesKeepTheLastTenLatestFirstAndOpenAgain) {
    EXPECT_FALSE(recentMenu()->isEnabled());
    // Twelve opens for ten places: C0 and C1 fall off the end.
    for (int i = 0; i < 12; ++i)
        openClass(writeClass("C" + std::to_string(i) + ".class", {"Text " + std::to_string(i)}));
    openClass(dir / "C5.class");  // opened again: first, once

    const QStringList files = TForm1::recentFiles();
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files[0], qs(dir / "C5.class"));
    // C5 moved to the front from its old place, so the others close up and C2 is still the tenth.
    EXPECT_EQ(files[1], qs(dir / "C11.class"));
    EXPECT_EQ(files[9], qs(dir / "C2.class"));
    EXPECT_EQ(files.count(qs(dir / "C5.class")), 1);
    ASSERT_EQ(recentCaptions().size(), 10);
    EXPECT_TRUE(recentCaptions()[0].startsWith("&1 C5.class")) << recentCaptions()[0].toStdString();
    // The ampersand marks the shortcut digit; the tenth item uses 0, as 1 is taken by the first.
    EXPECT_TRUE(recentCaptions()[9].startsWith("1&0 C2.class"));

    // Kept in the settings for the next window; one of them opens again, unsaved question first.
    typeTranslation(0, "x");
    // Tab stores the translation, which makes the session modified and brings up the question
    // below.
    press(Qt::Key_Tab);
    TForm1 next;
    QMenu* menu = next.findChild<QMenu*>("RecentFiles1");
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_TRUE(menu->actions()[9]->isVisible());
    dialogs.replies = {Reply::click(QMessageBox::Cancel)};
    // The order is C5, C11, C10, C9, so index 3 is C9.
    window.findChild<QMenu*>("RecentFiles1")->actions()[3]->trigger();
    EXPECT_EQ(window.session().fileName(), (dir / "C5.class").string()) << "cancelled";
    dialogs.replies = {Reply::click(QMessageBox::No)};
    // The cancelled attempt did not reorder the list, so the same index still means C9.
    window.findChild<QMenu*>("RecentFiles1")->actions()[3]->trigger();
    EXPECT_EQ(window.session().fileName(), (dir / "C9.class").string());
    EXPECT_EQ(TForm1::recentFiles()[0], qs(dir / "C9.class"));

    // A file gone since: the open says so and the list forgets it.
    fs::remove(dir / "C8.class");
    // Menu items stand in the order of the list, so an index in one serves for the other. Opening
    // C9 has moved it to the front, which is why the place of C8 is looked up.
    const int index = static_cast<int>(TForm1::recentFiles().indexOf(qs(dir / "C8.class")));
    ASSERT_GE(index, 0);
    recentMenu()->actions()[index]->trigger();
    EXPECT_FALSE(window.session().opened());
    EXPECT_FALSE(TForm1::recentFiles().contains(qs(dir / "C8.class")));
    EXPECT_EQ(recentCaptions().size(), 9);
}

TEST_F(FilesTest, OpenStartsInTheLastFolderUsed) {
    fs::create_directories(dir / "games");
    openClass(writeClass("games/Menu.class", {"Play"}));
    window.findChild<QAction*>("Close1")->trigger();

    TForm1 next;  // a new start, nothing open
    // Cancelling is enough: the dialog is recorded with its starting folder, and nothing needs to
    // open.
    dialogs.replies = {Reply::cancelFile()};
    next.findChild<QAction*>("Open2")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].directory, qs(dir / "games"));
}

TEST_F(FilesTest, ADroppedFileOpensAfterTheUnsavedQuestion) {
    openClass(writeClass("Menu.class", {"Play"}));
    const fs::path other = writeClass("Other.class", {"Other"});
    typeTranslation(0, "x");
    press(Qt::Key_Tab);

    // Several files, or a folder, are not taken.
    EXPECT_FALSE(drop(&window, {other, dir / "Menu.class"}));
    // A folder is a single local path like a file, so counting the paths alone would not turn it
    // away.
    EXPECT_FALSE(drop(&window, {dir.path()}));

    dialogs.replies = {Reply::click(QMessageBox::Cancel)};
    // True although the open is then cancelled: taking the drop and answering the question are
    // separate steps.
    EXPECT_TRUE(drop(&window, {other}));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(window.session().fileName(), (dir / "Menu.class").string());

    // On the translation box too: the file is opened, not its name typed.
    dialogs.replies = {Reply::click(QMessageBox::No)};
    // Sent to the viewport, the part of a text box that receives drops, where a text box could
    // otherwise insert the path as text.
    EXPECT_TRUE(drop(translationBox()->viewport(), {other}));
    EXPECT_EQ(window.session().fileName(), other.string());
    EXPECT_EQ(translationBox()->toPlainText(), "");
}

TEST_F(FilesTest, AJadOpensTheArchiveItNamesAndOneOutsideItsFolderIsRefused) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    builder.string("Play");
    fs::create_directories(dir / "game");
    // The space in the name matches %20 in the descriptor, so the archive is found only if the
    // address is decoded.
    writeFile(dir / "game" / "Real Name.jar", storedZip({{"Menu.class", builder.build()}}));
    writeFile(dir / "game" / "game.jad",
              std::string("MIDlet-Name: Game\r\nMIDlet-Jar-URL: http://x/Real%20Name.jar\r\n"));

    EXPECT_TRUE(drop(&window, {dir / "game" / "game.jad"}));
    ASSERT_TRUE(window.session().opened());
    // Only the last part of the address counts, and it is looked for beside the .jad.
    EXPECT_EQ(window.session().fileName(), (dir / "game" / "Real Name.jar").string());
    EXPECT_EQ(list()->model()->rowCount(), 1);
    EXPECT_EQ(TForm1::recentFiles()[0], qs(dir / "game" / "game.jad")) << "what was opened";

    writeFile(dir / "outside.jar", storedZip({{"Menu.class", builder.build()}}));
    writeFile(dir / "game" / "other.jad",
              std::string("MIDlet-Name: Game\r\nMIDlet-Jar-URL: ..\r\n"));
    window.openFile(qs(dir / "game" / "other.jad"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Error");
    // The address ".." yields no usable file name, so the message names other.jar, after the .jad
    // itself and in its folder. No such file was written, and the open fails.
    EXPECT_TRUE(dialogs.shown[0].text.contains(qs(dir / "game" / "other.jar")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(window.session().fileName(), (dir / "game" / "Real Name.jar").string())
        << "the open game stays";
}

}  // namespace
}  // namespace lexorin::test
