// The File menu's PO commands: their place, their dialogs and their summaries.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "tests/gui/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Drives the File menu's PO actions through the window: scripted dialog replies go in, and the
// results are read from the recorded dialogs, the status note, the session and the file on disk.
// The first test's steps depend on their order, since its import reads the path its export wrote.
// The second covers a line that cannot be exported. The helper turns a path into the QString given
// to a scripted reply.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

TEST_F(WindowTest, FileMenuExportsAndImportsPoFiles) {
    auto* fileMenu = window.findChild<QMenu*>("Open1");
    ASSERT_NE(fileMenu, nullptr);
    QStringList names;
    // Separators are written as "-", so one comparison checks the grouping as well as the order.
    for (const QAction* action : fileMenu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(names,
              (QStringList{"Open2", "OpenRecent1", "SaveRussianText1", "-", "Save1", "SaveAs1", "-",
                           "ExportPo1", "ImportPo1", "-", "Close1", "-", "Exit1"}));
    EXPECT_EQ(window.findChild<QAction*>("ExportPo1")->text(), "&Export Translations (PO)...");
    EXPECT_EQ(window.findChild<QAction*>("ImportPo1")->text(), "&Import Translations (PO)...");

    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    typeTranslation(0, QString::fromUtf8("Играть"));

    // A name typed without an extension gets ".po"; the translation still being typed goes too.
    dialogs.replies = {Reply::chooseFile("ru")};
    window.findChild<QAction*>("ExportPo1")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u) << "the result goes to the status bar";
    const ShownDialog save = dialogs.shown[0];
    EXPECT_EQ(save.objectName, "poSave");
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(save.nameFilters, QStringList{"PO files (*.po)"});
    EXPECT_EQ(save.defaultSuffix, "po");
    EXPECT_TRUE(save.confirmOverwrite);
    // "Quit" has no translation yet still counts as exported, so the two lines of the class give 2
    // messages.
    EXPECT_EQ(window.findChild<QLabel*>("StatusNote")->text(),
              "ru.po: 2 messages exported, 0 left out, 0 marked fuzzy");
    const std::string po = readText(dir / "ru.po");
    EXPECT_NE(po.find("msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n"), std::string::npos);

    // The line shown in the boxes shows what the import brought.
    writeFile(dir / "ru.po", std::string("msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Начать\"\n"));
    clickLine(0);
    // Cleared so that the indexes below count from the import: 0 is the file dialog, 1 the summary
    // box.
    dialogs.shown.clear();
    dialogs.replies = {Reply::chooseFile(qs(dir / "ru.po"))};
    window.findChild<QAction*>("ImportPo1")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].objectName, "poOpen");
    EXPECT_EQ(dialogs.shown[0].acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialogs.shown[0].fileMode, QFileDialog::ExistingFile);
    // The rewritten file holds "Play" alone; "Quit", missing from it, adds to none of the counts.
    EXPECT_EQ(dialogs.shown[1].text, "1 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused");
    EXPECT_EQ(translation(0), "Начать");
    EXPECT_EQ(translationBox()->toPlainText(), QString::fromUtf8("Начать"));
    EXPECT_TRUE(window.session().modified());
}

// The "b" is joined on separately because a hex escape takes in every hex digit after it: "\x80b"
// would be read as one escape.
TEST_F(WindowTest, AnExportThatLeavesLinesOutSaysWhichInABox) {
    // A zero character (modified UTF-8's C0 80) is no text a PO file can hold.
    openClass(writeClass("Menu.class", {"Play", std::string("a\xC0\x80") + "b"}));
    dialogs.replies = {Reply::chooseFile(qs(dir / "ru.po"))};
    window.findChild<QAction*>("ExportPo1")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // "Play" goes out and the line with the zero character stays behind: 1 and 1 of two lines.
    EXPECT_EQ(dialogs.shown[1].text, "1 messages exported, 1 left out, 0 marked fuzzy");
    EXPECT_TRUE(dialogs.shown[1].detailedText.startsWith("Left out"))
        << dialogs.shown[1].detailedText.toStdString();
    EXPECT_EQ(window.findChild<QLabel*>("StatusNote")->text(),
              "ru.po: 1 messages exported, 1 left out, 0 marked fuzzy");
}

}  // namespace
}  // namespace lexorin::test
