// A game's archive in the window: its classes in one list, saved with its .jad, the signature
// question, classes that did not load, Save As to a new archive.
#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/context_pane.h"
#include "gui/window_text.h"
#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/charset_game.h"
#include "tests/support/game_fixture.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Drives the real window over archives written into the fixture's folder, then compares three
// views of the result: the list's model, the session behind it and the bytes on disk. Some tests
// build a game with the Java tools, so the saved archive can be run; the others pack tiny classes
// by hand. Dialogs are answered from dialogs.replies, which must be filled before the action that
// opens them, and are recorded in dialogs.shown. Rows run through the whole archive, entry after
// entry, so with no filter set a list row is also the session's item index.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class ArchiveWindowTest : public WindowTest {
  protected:
    /// The row whose original text is `text`; -1 when there is none.
    int rowOf(const std::string& text) const {
        // Searches the originals only: a translated line is still found by its first text, and a
        // translation is never matched. With duplicates the first row wins.
        const TranslationSession& session = window.session();
        for (size_t row = 0; row < session.items().count(); ++row) {
            if (session.items().text(row) == text)
                return static_cast<int>(row);
        }
        return -1;
    }
    std::vector<std::string> lineTexts() const {
        std::vector<std::string> texts;
        for (size_t row = 0; row < window.session().items().count(); ++row)
            texts.push_back(window.session().items().text(row));
        return texts;
    }
    // The action is looked up by its object name, so renaming it in the window breaks this at run
    // time, not at compile time.
    void save() { window.findChild<QAction*>("Save1")->trigger(); }
    /// What the list shows in `column` of `row`.
    QString shown(int row, int column) const {
        return list()->model()->index(row, column).data().toString();
    }
    void closeFile() { window.findChild<QAction*>("Close1")->trigger(); }
};

// The game of the archive tests, compiled by javac and packed by jar.
class GameWindowTest : public ArchiveWindowTest {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (!haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        buildGame(dir.path());
        // Stops here when the build produced nothing; otherwise each test would fail later with a
        // misleading message about opening.
        ASSERT_TRUE(fs::exists(dir / "game.jar"));
    }
    fs::path jar() const { return dir / "game.jar"; }
};

TEST_F(GameWindowTest, TranslatesTwoClassesSavesAndReopens) {
    window.openFile(qs(jar()));
    ASSERT_TRUE(window.session().opened());
    EXPECT_EQ(shownTitle(), "[" + qs(jar()) + "] - Lexorin");
    EXPECT_TRUE(dialogs.shown.empty());
    // The row numbers are kept for the comparison after reopening, where the same texts must come
    // back in the same rows.
    const int quit = rowOf("Quit");
    const int forest = rowOf("The dark forest");
    ASSERT_GE(quit, 0);
    ASSERT_GE(forest, 0);
    EXPECT_GE(rowOf("New game"), 0);
    EXPECT_GE(rowOf("High score"), 0);
    // The two lines come from different classes, so the one save below has to rewrite two entries
    // of the archive.
    EXPECT_EQ(window.session().unitAt(static_cast<size_t>(quit)).entryName, "com/game/Menu.class");
    EXPECT_EQ(window.session().unitAt(static_cast<size_t>(forest)).entryName,
              "com/game/Level.class");

    typeTranslation(quit, QStringLiteral(u"Выход"));
    typeTranslation(forest, QStringLiteral(u"Тёмный лес"));
    // No Tab was pressed after the second translation, so it is still in the box when Ctrl+S
    // arrives. Saving has to store it first, or the game would print the English forest line.
    press(Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(window.session().modified());
    // Running the game shows that Java still loads the rewritten classes, and that the two
    // untranslated lines kept their texts and places.
    EXPECT_EQ(runGame(jar()), "New game\nВыход\nТёмный лес\nHigh score\n");
    // The size is taken from the archive as it is after saving. A descriptor written from the size
    // before the translations went in would not match.
    EXPECT_NE(readText(dir / "game.jad")
                  .find("MIDlet-Jar-Size: " + std::to_string(fs::file_size(jar())) + "\r\n"),
              std::string::npos);

    closeFile();
    EXPECT_FALSE(window.session().opened());
    window.openFile(qs(jar()));
    ASSERT_TRUE(window.session().opened());
    // The English shows again, each line with its translation.
    EXPECT_EQ(rowOf("Quit"), quit);
    EXPECT_EQ(rowOf("The dark forest"), forest);
    // The saved classes now hold the Russian text, as the run above showed, yet no row may offer
    // it as an original.
    EXPECT_EQ(rowOf("Выход"), -1);
    EXPECT_EQ(window.session().items().record(static_cast<size_t>(quit)).translation,
              toText(QStringLiteral(u"Выход")));
}

TEST_F(GameWindowTest, SaveAsWritesANewArchiveName) {
    window.openFile(qs(jar()));
    ASSERT_TRUE(window.session().opened());
    typeTranslation(rowOf("New game"), QStringLiteral(u"Новая игра"));
    // Typing writes nothing to disk, so these are still the untouched bytes, to be compared after
    // Save As.
    const std::vector<uint8_t> original = readFile(jar());

    // A name typed without an extension gets ".jar", beside the open archive.
    dialogs.replies = {Reply::chooseFile("game_ru")};
    window.findChild<QAction*>("SaveAs1")->trigger();

    // A single dialog means that the file chooser was the only one: no question came up about the
    // unsaved translation or a signature.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ShownDialog& saveDialog = dialogs.shown[0];
    EXPECT_EQ(saveDialog.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog.nameFilters, QStringList{"Java archives (*.jar)"});
    EXPECT_EQ(saveDialog.defaultSuffix, "jar");
    const fs::path saved = dir / "game_ru.jar";
    // The session moves to the new archive, so a later plain save goes there and not to game.jar.
    EXPECT_EQ(window.session().fileName(), saved.string());
    EXPECT_EQ(shownTitle(), "[" + qs(saved) + "] - Lexorin");
    // Only "New game" was translated; the other three lines must come through the copy unchanged.
    EXPECT_EQ(runGame(saved), "Новая игра\nQuit\nThe dark forest\nHigh score\n");
    EXPECT_EQ(readFile(jar()), original);
}

// The signature question, whatever signed the archive: here its entries are only named so.
class SignedArchiveTest : public ArchiveWindowTest,
                          public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

// Runs once for each of the four answers listed below. The steps up to the question are the same,
// and the switch at the end holds what differs.
TEST_P(SignedArchiveTest, AsksBeforeSavingAndFollowsTheAnswer) {
    const fs::path path = dir / "game.jar";
    writeFile(path, makeZip({{"META-INF/MANIFEST.MF", bytesOf("Manifest-Version: 1.0\r\n\r\n")},
                             {"META-INF/GAME.SF", bytesOf("Signature-Version: 1.0\r\n")},
                             {"META-INF/GAME.RSA", bytesOf("not really a signature")},
                             {"a/Menu.class", classWith({"Play", "Quit"})}}));
    // Kept for the answers that must leave the file alone, byte for byte.
    const std::vector<uint8_t> original = readFile(path);
    window.openFile(qs(path));
    ASSERT_TRUE(window.session().opened());
    // Row 1 is "Quit", the second string of the only class; "Play" in row 0 stays untranslated to
    // show that saving leaves it alone.
    typeTranslation(1, QStringLiteral(u"Выход"));
    const QMessageBox::StandardButton answer = GetParam();
    // NoButton is no button a user can click, so as a parameter it stands for closing the box. The
    // reply is queued before save(), because the question is asked while the action runs.
    dialogs.replies = {answer == QMessageBox::NoButton ? Reply::closeBox() : Reply::click(answer)};

    save();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ShownDialog& question = dialogs.shown[0];
    EXPECT_EQ(question.text,
              "This archive is signed. Translated classes break its signature, and "
              "phones refuse a game whose signature fails. Remove the signature?");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(question.owned);
    // Read again after the save whatever the answer was, so each case judges the file on disk and
    // not the session's idea of it.
    const std::vector<uint8_t> written = readFile(path);
    std::vector<std::string> names;
    for (const StoredEntry& entry : storedEntries(written))
        names.push_back(entry.name);
    // True only when both signature entries are present exactly once; an entry written twice would
    // count as 2 and make it false.
    const bool signatureLeft = std::ranges::count(names, "META-INF/GAME.SF") == 1 &&
                               std::ranges::count(names, "META-INF/GAME.RSA") == 1;
    switch (answer) {
        case QMessageBox::Yes:
            EXPECT_FALSE(signatureLeft);
            // The whole class is compared with one built from the translated texts, so a stray
            // change anywhere else in its bytes fails too.
            EXPECT_EQ(entryContent(written, "a/Menu.class"), classWith({"Play", "Выход"}));
            EXPECT_FALSE(window.session().modified());
            break;
        case QMessageBox::No:
            // Answering No still saves the translation; it only leaves the signature entries in
            // place.
            EXPECT_TRUE(signatureLeft);
            EXPECT_EQ(entryContent(written, "a/Menu.class"), classWith({"Play", "Выход"}));
            EXPECT_FALSE(window.session().modified());
            break;
        default:  // Cancel, or the box closed
            // Nothing may be written, not even an equivalent archive with its entries packed
            // differently.
            EXPECT_EQ(written, original);
            EXPECT_TRUE(window.session().modified());
            // The typed text survives the cancelled save, so the user can save again without
            // retyping it.
            EXPECT_EQ(translation(1), "Выход");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SignedArchiveTest,
                         ::testing::Values(QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel,
                                           QMessageBox::NoButton));

TEST_F(ArchiveWindowTest, DamagedClassesAreNamedInOneMessageAndLeftOutOfTheList) {
    // A constant-pool entry of an unknown kind.
    const std::vector<uint8_t> brokenClass = {0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 49, 0, 2, 99};
    const fs::path path = dir / "game.jar";
    // Good and bad classes alternate, so loading has to go on after a failure. Broken.class has a
    // correct magic number and version, then a pool count of 2, which promises one entry, and that
    // entry has tag 99. Junk.class lacks even the magic number.
    writeFile(path, makeZip({{"a/Menu.class", classWith({"Play", "Quit"})},
                             {"b/Broken.class", brokenClass},
                             {"c/Level.class", classWith({"Forest"})},
                             {"d/Junk.class", bytesOf("junk")}}));

    window.openFile(qs(path));

    ASSERT_TRUE(window.session().opened());
    EXPECT_TRUE(modelMessages.messages.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ShownDialog& message = dialogs.shown[0];
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    EXPECT_EQ(message.buttons, QMessageBox::Ok);
    // All four class entries are counted, the two loaded ones included.
    EXPECT_TRUE(message.text.startsWith("2 of 4 classes did not load"))
        << message.text.toStdString();
    // The leading line break and the bracket pin the layout: each failed class starts a line of
    // its own, with a remark in brackets after its name.
    EXPECT_TRUE(message.text.contains("\nb/Broken.class (")) << message.text.toStdString();
    EXPECT_TRUE(message.text.contains("\nd/Junk.class (")) << message.text.toStdString();
    // The failed classes leave no gap: "Forest", from the third entry, follows directly as row 2.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest"}));
    EXPECT_EQ(list()->model()->rowCount(), 3);
}

// Each line's original is read from its own class: identical texts in other classes take the
// translation too.
TEST_F(ArchiveWindowTest, ApplyToIdenticalTextsReachesEveryClass) {
    const fs::path path = dir / "game.jar";
    // Rows are Play 0, Quit 1, Quit 2 and Forest 3, so the identical pair lies across the border
    // between the two classes.
    writeFile(path, makeZip({{"a/Menu.class", classWith({"Play", "Quit"})},
                             {"c/Level.class", classWith({"Quit", "Forest"})}}));
    window.openFile(qs(path));
    ASSERT_TRUE(window.session().opened());

    typeTranslation(1, QStringLiteral(u"Выход"));
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(translation(2), "Выход");
    EXPECT_EQ(translation(0), "");
    EXPECT_EQ(translation(3), "");
    // Rows 1 and 2: the line typed and the one filled from it.
    EXPECT_EQ(window.session().translatedCount(), 2u);
}

TEST_F(ArchiveWindowTest, ClassColumnShowsEachLinesClassOnlyForAnArchive) {
    const fs::path path = dir / "game.jar";
    writeFile(path, makeZip({{"a/Menu.class", classWith({"Play", "Quit"})},
                             {"c/Level.class", classWith({"Forest"})}}));
    window.openFile(qs(path));
    ASSERT_TRUE(window.session().opened());

    QAbstractItemModel* model = list()->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Class");
    EXPECT_FALSE(list()->header()->isSectionHidden(2));
    EXPECT_EQ(shown(0, 0), "Play");
    EXPECT_EQ(shown(0, 2), "a/Menu.class");
    EXPECT_EQ(shown(1, 2), "a/Menu.class");
    EXPECT_EQ(shown(2, 0), "Forest");
    EXPECT_EQ(shown(2, 2), "c/Level.class");
    // A section that is not hidden can still have no width; a non-empty rectangle rules that out.
    EXPECT_FALSE(list()->visualRect(model->index(2, 2)).isEmpty()) << "the column is drawn";

    // Typing goes to the line, whichever column is clicked.
    const QRect classCell = list()->visualRect(model->index(2, 2));
    // Clicks the class column, which cannot itself be translated, to show that the click selects
    // the whole line.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, classCell.center());
    press(Qt::Key_Return);
    // Return has moved the focus to the translation box. Selecting everything makes the typed text
    // replace what is there instead of joining it.
    translationBox()->selectAll();
    type(QStringLiteral(u"Лес"));
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(2), "Лес");
    EXPECT_EQ(shown(2, 1), QStringLiteral(u"Лес"));

    // A lone class has no class column.
    dialogs.replies = {Reply::click(QMessageBox::No)};
    // The line translated above is unsaved, so opening another file asks first; the No queued
    // before this call lets the open go on.
    openClass(writeClass("Menu.class", {"Play"}));
    // The model is asked again after the open, since the number of columns depends on what is
    // open.
    EXPECT_EQ(list()->model()->columnCount(), 2);
}

TEST_F(ArchiveWindowTest, WriteEntryAsUtf8IsOfferedForATextFileInItsOwnEncoding) {
    const fs::path path = dir / "game.jar";
    // "Старт" in Windows-1251, then a line in English.
    writeFile(path, makeZip({{"a/Menu.class", classWith({"Play"})},
                             {"lang/ru.txt", bytesOf("\xD1\xF2\xE0\xF0\xF2\nExit game\n")}}));
    window.openFile(qs(path));
    ASSERT_TRUE(window.session().opened());
    QAbstractItemModel* model = list()->model();
    // One row for the class and one for each line of the text file, which makes "Exit game" row 2.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(shown(2, 2), "lang/ru.txt");
    QAction* utf8 = window.findChild<QAction*>("WriteEntryAsUtf81");
    ASSERT_NE(utf8, nullptr);

    // The action follows the selected line, so each check of its state needs a click first.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(model->index(0, 0)).center());
    EXPECT_FALSE(utf8->isEnabled()) << "a class's line has no encoding to choose";
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(model->index(2, 0)).center());
    ASSERT_TRUE(utf8->isEnabled());
    // The file's first bytes, D1 F2, are not valid UTF-8, where D1 must be followed by a byte from
    // 80 to BF. The choice starts off.
    EXPECT_FALSE(utf8->isChecked());
    utf8->trigger();
    EXPECT_TRUE(utf8->isChecked());
    // Row 2 was selected but index 1 is asked about: the choice belongs to the file, not to the
    // selected line.
    EXPECT_TRUE(window.session().writesAsUtf8(1));
    // The choice alone counts as a change to save, though no translation was typed.
    EXPECT_TRUE(window.session().modified());
}

// A file the game's code reads as UTF-8 shows Write Entry as UTF-8 ticked, not to be unticked, and
// the pane names the charset after the place opening it.
TEST_F(ArchiveWindowTest, AFileTheGameReadsAsUtf8ShowsItsChoiceTicked) {
    if (!haveJavaTools())
        GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    buildCharsetGame(dir.path());
    // A fatal assertion inside a helper only returns from that helper, so the test has to ask
    // whether one failed before it goes on.
    ASSERT_FALSE(HasFatalFailure());
    window.openFile(qs(dir / "game.jar"));
    ASSERT_TRUE(window.session().opened());
    QAction* utf8 = window.findChild<QAction*>("WriteEntryAsUtf81");
    ASSERT_NE(utf8, nullptr);
    // Looks the row up by text, so the test does not depend on the order of entries in the built
    // archive. The assertion leaves only the lambda, which must return void for it to compile.
    auto select = [&](const std::string& text) {
        const int row = rowOf(text);
        ASSERT_GE(row, 0) << text;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(row, 0)).center());
    };
    select("Once upon a time");
    EXPECT_TRUE(utf8->isChecked());
    EXPECT_FALSE(utf8->isEnabled());
    const ContextPane* pane = window.findChild<ContextPane*>("ContextPane");
    ASSERT_NE(pane, nullptr);
    // The number after "@" is a byte offset into the method's code, so editing the test game's
    // source can move it.
    EXPECT_TRUE(pane->toPlainText().contains("Main.readDirect()@12 charset UTF-8"))
        << pane->toPlainText().toStdString();
    // Read with the phone's default: today's choice.
    select("Read the phone's way");
    // The same action must lose its tick and become available again when the selection moves to a
    // file with no fixed charset.
    EXPECT_FALSE(utf8->isChecked());
    EXPECT_TRUE(utf8->isEnabled());
    EXPECT_TRUE(pane->toPlainText().contains("Story.loadDefault(String)@11 charset default"))
        << pane->toPlainText().toStdString();
}

// The phone's texts come last; translating the name warns once, and typing goes on.
TEST_F(ArchiveWindowTest, TranslatingTheGamesNameWarnsOnce) {
    const fs::path path = dir / "game.jar";
    writeFile(path, makeZip({{"META-INF/MANIFEST.MF",
                              bytesOf("Manifest-Version: 1.0\r\nMIDlet-Name: Space Raiders\r\n"
                                      "MIDlet-Vendor: Acme\r\n\r\n")},
                             {"a/Menu.class", classWith({"Play"})}}));
    window.openFile(qs(path));
    ASSERT_TRUE(window.session().opened());
    // The manifest is the first entry, yet its name comes after the class's text. The vendor is
    // not listed at all.
    ASSERT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Space Raiders"}));
    EXPECT_EQ(shown(1, 2), "META-INF/MANIFEST.MF");
    typeTranslation(1, QStringLiteral(u"Налётчики"));
    press(Qt::Key_Tab);  // stored
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("MIDlet-Name is translated")))
        << dialogs.shown[0].text.toStdString();
    // Changes the same name a second time, which must be stored without another warning.
    typeTranslation(1, QStringLiteral(u"Космические налётчики"));
    press(Qt::Key_Tab);
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    // Still the one warning from before, after a second change of the name and a translation
    // elsewhere.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(translation(1), "Космические налётчики");
    EXPECT_EQ(translation(0), "Играть");
}

}  // namespace
}  // namespace lexorin::test
