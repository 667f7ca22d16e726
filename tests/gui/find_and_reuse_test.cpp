// The Edit menu at work: the filter above the list, F3 and Shift+F3, Ctrl+Enter to the next
// untranslated line, Ctrl+B, Apply to Identical Texts, and the marks of texts not to translate.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_model.h"
#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/class_builder.h"

namespace lexorin::test {
namespace {

// Drives the main window by key presses, clicks and field edits, then compares what the list, the
// text boxes, the status labels and the written files hold. A test that needs stored translations
// writes the side file before it opens the class, so that they are there when the list fills. Rows
// given to clickLine and typeTranslation count the lines shown, while translation() and the side
// file's keys count positions in the class, from 0; the two part ways once a filter hides lines.
// The status bar counts the same positions from 1.
class FindTest : public WindowTest {
  protected:
    // Widgets are found by object name, so a name changed in the window has to be changed here
    // too.
    QLineEdit* filterEdit() const { return window.findChild<QLineEdit*>("FilterEdit"); }
    QToolButton* untranslatedOnly() const {
        return window.findChild<QToolButton*>("UntranslatedOnlyButton");
    }
    // The message the last command left; it is empty when the command had nothing to tell.
    QString note() const { return window.findChild<QLabel*>("StatusNote")->text(); }
    /// The originals of the lines the list shows, in its order.
    QStringList shownLines() const {
        QStringList lines;
        // The model's rows are what the filter left. With "game" typed over five texts, row 1 may
        // be the fifth text, so a row number must not be taken for a side file key.
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            lines << list()->model()->index(row, 0).data().toString();
        return lines;
    }
    /// The original of the selected line, as the source box shows it.
    QString selectedOriginal() const { return sourceBox()->toPlainText(); }
    void filterBy(const QString& text) {
        press(Qt::Key_F, Qt::ControlModifier);
        // The text typed next goes to the focused widget, so the focus is checked first. A failed
        // ASSERT leaves only this helper; the calling test goes on with the filter not typed.
        ASSERT_EQ(QApplication::focusWidget(), filterEdit());
        type(text);
    }
    void writeSideFile(const std::vector<std::string>& translations) {
        std::string text = "[data]\r\n";
        // Empty translations get their key as well: {"", "Два"} becomes "0=" and "1=Два". The key
        // is the position in the vector, so a gap must be filled with "" to reach a later line.
        for (size_t i = 0; i < translations.size(); ++i)
            text += std::to_string(i) + "=" + utf8ToAnsi(translations[i]) + "\r\n";
        writeFile(dir / "Menu.rus", text);
    }
};

TEST_F(FindTest, EditMenuStandsBetweenFileAndHelp) {
    QStringList menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    // The whole list is compared, order and ampersands included, so a menu added, moved or given
    // another mnemonic fails here.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Settings", "&Help"}));

    const QMenu* edit = window.findChild<QMenu*>("Edit1");
    ASSERT_NE(edit, nullptr);
    QStringList items;
    for (const QAction* item : edit->actions()) {
        // An item without a shortcut keeps the joining blank at its end, as in "Untranslated &Only
        // ". QKeySequence::toString() gives the portable form by default, so the expected
        // shortcuts don't depend on the system's way of writing them.
        items << (item->isSeparator() ? QStringLiteral("-")
                                      : item->text() + " " + item->shortcut().toString());
    }
    EXPECT_EQ(items, (QStringList{"&Undo Ctrl+Z",
                                  "&Redo Ctrl+Shift+Z",
                                  "-",
                                  "&Find Ctrl+F",
                                  "Find &Next F3",
                                  "Find &Previous Shift+F3",
                                  "Untranslated &Only ",
                                  "R&eplace... Ctrl+H",
                                  "-",
                                  "Store and &Go to Next Untranslated Ctrl+Return",
                                  "Needs Re&view Ctrl+U",
                                  "&Copy Original Ctrl+B",
                                  "Apply to &Identical Texts Ctrl+I",
                                  "-",
                                  "Check &Translations ",
                                  "Ne&xt Finding F8",
                                  "Previous Fin&ding Shift+F8",
                                  "&Write Entry as UTF-8 ",
                                  "G&ame Font Letters... ",
                                  "Line'&s Font ",
                                  "Spelling &Language ",
                                  "-",
                                  "Fill From &Memory... ",
                                  "Searc&h Memory... Ctrl+Shift+M",
                                  "-",
                                  "Add to Glossar&y... Ctrl+Shift+G",
                                  "Glossary... ",
                                  "Differs on Purpose "}));
}

TEST_F(FindTest, FilterKeepsLinesByOriginalOrTranslationAndPositionsStay) {
    // Only position 2, "Quit", starts with a translation. It is the one line a Cyrillic filter can
    // find through its translation and the one the untranslated-only button hides.
    writeSideFile({"", "", "Выход"});
    openClass(writeClass("Menu.class", {"Play", "New Game", "Quit", "ПРИВЕТ", "Game over"}));
    clickLine(0);

    filterBy("GAME");
    EXPECT_EQ(shownLines(), (QStringList{"New Game", "Game over"}));
    // The count is of lines shown out of all lines in the class; it goes blank again when no
    // filter is left.
    EXPECT_EQ(window.findChild<QLabel*>("ShownCount")->text(), "2 of 5 shown");
    filterEdit()->setText(QStringLiteral(u"вЫХ"));  // by the translation, Cyrillic in any case
    EXPECT_EQ(shownLines(), QStringList{"Quit"});
    filterEdit()->setText(QStringLiteral(u"привет"));
    EXPECT_EQ(shownLines(), QStringList{QStringLiteral(u"ПРИВЕТ")});
    filterEdit()->setText(QStringLiteral(u"\u2605"));  // no line can hold it; "?" is no match
    EXPECT_EQ(shownLines(), QStringList{});
    filterEdit()->setText("");
    // With the field empty, the button filters by itself: the four lines without a translation
    // stay and "Quit" goes.
    untranslatedOnly()->click();
    EXPECT_EQ(shownLines(),
              (QStringList{"Play", "New Game", QStringLiteral(u"ПРИВЕТ"), "Game over"}));

    // A line translated while filtered keeps its own position: the side file's key.
    filterEdit()->setText("game");
    // The button is still down, so a line has to pass both tests: hold "game" and have no
    // translation.
    EXPECT_EQ(shownLines(), (QStringList{"New Game", "Game over"}));
    // Row 1 of the filtered list is "Game over", the fifth text, so the translation has to land
    // under key 4 and not under key 1.
    typeTranslation(1, QStringLiteral(u"Конец игры"));
    press(Qt::Key_R, Qt::ControlModifier);
    // After Ctrl+R the side file has a key for each of the five lines, empty where nothing is
    // translated. The hidden "Quit" keeps its translation under key 2, so a filter doesn't narrow
    // what is written.
    EXPECT_EQ(readText(dir / "Menu.rus"), test::kSideHeader +
                                              "[data]\r\n0=\r\n1=\r\n2=" + utf8ToAnsi("Выход") +
                                              "\r\n3=\r\n4=" + utf8ToAnsi("Конец игры") + "\r\n");
    EXPECT_TRUE(lineStatus().startsWith("Line 5 of 5")) << lineStatus().toStdString();
    // It stays shown, though translated, until the filter changes.
    EXPECT_EQ(shownLines(), (QStringList{"New Game", "Game over"}));

    // Escape in the list or the field clears the filter.
    clickLine(0);
    // Pressed with the focus in the list, a single Escape empties the field and releases the
    // button. "New Game" was row 0 while filtered and is row 1 afterwards, so the selection has to
    // follow the line and not the row.
    press(Qt::Key_Escape);
    EXPECT_EQ(filterEdit()->text(), "");
    EXPECT_FALSE(untranslatedOnly()->isChecked());
    EXPECT_EQ(shownLines().size(), 5);
    EXPECT_EQ(selectedOriginal(), "New Game") << "the selected line stays selected";
    // The second way in: here the focus is in the filter field when Escape comes.
    filterBy("quit");
    press(Qt::Key_Escape);
    EXPECT_EQ(shownLines().size(), 5);
    EXPECT_EQ(window.findChild<QLabel*>("ShownCount")->text(), "");
}

TEST_F(FindTest, F3AndShiftF3GoThroughTheShownLinesAndWrap) {
    openClass(writeClass("Menu.class", {"Play", "Quit", "Game", "Back", "Exit"}));
    // The focus stays in the filter field, so the first F3 below also shows that the key works
    // from there. "Quit" and "Exit" hold no "a" and must be stepped over.
    filterBy("a");
    ASSERT_EQ(shownLines(), (QStringList{"Play", "Game", "Back"}));

    QStringList visited;
    // Four steps over three lines: the fourth goes from "Back" round to "Play". The Shift+F3 after
    // the loop goes round the other way, from "Play" to "Back".
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_F3);
        visited << selectedOriginal();
    }
    press(Qt::Key_F3, Qt::ShiftModifier);
    visited << selectedOriginal();
    EXPECT_EQ(visited, (QStringList{"Play", "Game", "Back", "Play", "Back"}));

    // From the translation box: the typed text goes into its line, the box shows the next.
    press(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(selectedOriginal(), "Game");
    // Row 1 of the shown lines is "Game", position 2 in the class, which is why translation(2) is
    // read below. Return then moves from the list into its translation box.
    clickLine(1);
    press(Qt::Key_Return);
    type(QStringLiteral(u"Игра"));
    press(Qt::Key_F3);
    EXPECT_EQ(translation(2), "Игра");
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
    EXPECT_EQ(selectedOriginal(), "Back");
    // "Back" has no translation; an empty box shows that the text typed for "Game" was not carried
    // along.
    EXPECT_EQ(translationBox()->toPlainText(), "");
    EXPECT_TRUE(lineStatus().startsWith("Line 4 of 5")) << lineStatus().toStdString();

    // No text holds this word, so the list is empty and F3 has nowhere to go; it must say so.
    filterEdit()->setText("nothing");
    press(Qt::Key_F3);
    EXPECT_EQ(note(), "No line is shown.");
}

TEST_F(FindTest, CtrlEnterStoresAndGoesToTheNextUntranslatedShownLine) {
    // "Two" starts translated, so the search for the next line has something to pass over when it
    // wraps.
    writeSideFile({"", "Два"});
    openClass(writeClass("Menu.class", {"One", "Two", "Three", "Four", "Five"}));

    typeTranslation(2, QStringLiteral(u"Три"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(translation(2), "Три");
    EXPECT_EQ(selectedOriginal(), "Four");
    EXPECT_EQ(QApplication::focusWidget(), translationBox());

    type(QStringLiteral(u"Четыре"));
    // The keypad's Enter is a key of its own in Qt, Key_Enter with the keypad modifier, and not
    // Key_Return; the command has to answer to both.
    press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(selectedOriginal(), "Five");
    type(QStringLiteral(u"Пять"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selectedOriginal(), "One") << "wraps to the top, past the translated lines";
    EXPECT_EQ(note(), "");

    // Only the lines shown count: "Two" and "Four" are hidden; then none is left.
    filterBy("o");
    ASSERT_EQ(shownLines(), (QStringList{"One", "Two", "Four"}));
    // "Two" and "Four" already have translations by now, so "One" is the last line shown that
    // still needs one.
    clickLine(0);
    press(Qt::Key_Return);
    type(QStringLiteral(u"Один"));
    // Storing comes before the search, so the text is kept even when no next line is found. The
    // selection, the focus and the box then stay where they are, and the note tells why nothing
    // moved.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(translation(0), "Один");
    EXPECT_EQ(selectedOriginal(), "One");
    EXPECT_EQ(note(), "No line to translate or review is left among the lines shown.");
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Один"));
    EXPECT_EQ(translatedCount(), "5 of 5 translated");
}

TEST_F(FindTest, CtrlBCopiesTheOriginalExactly) {
    openClass(writeClass("Menu.class", {"Play\r\nnow", "Menu \xE2\x98\x85"}));
    clickLine(0);
    // Pressed from the list, Ctrl+B also moves the focus into the translation box.
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
    // The box holds line breaks as a bare "\n". The stored text must have the original's "\r\n"
    // again, which is checked once Tab has left the box.
    EXPECT_EQ(translationBox()->toPlainText(), "Play\nnow");
    EXPECT_EQ(note(), "");
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(0), "Play\r\nnow");

    clickLine(1);
    press(Qt::Key_Return);
    // Something is typed first to show that the copy replaces the box's text: the result is the
    // original alone, with no "x" before or after it.
    type("x");
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Menu \u2605"));
    // The star is kept whole, so there is no note about a character that could not be taken over.
    EXPECT_EQ(note(), "");
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(1), "Menu ★");
}

TEST_F(FindTest, ApplyToIdenticalTextsGivesTheTranslationAndSaysHowMany) {
    // Each text its own entry: "Menu" three times with the same bytes.
    openClass(writeClass("Menu.class", {"Menu", "Back", "Menu", "menu", "Menu"}));
    // "Back" has no translation yet, so there is nothing to hand on and the command only leaves a
    // note.
    clickLine(1);
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(note(), "The selected line has no translation to apply.");

    typeTranslation(0, QStringLiteral(u"Меню"));
    press(Qt::Key_I, Qt::ControlModifier);  // the typed text is stored first
    // The count leaves out the selected line: positions 2 and 4 were filled from position 0.
    // "menu" differs in case and stays empty, hence 3 of 5 translated in all.
    EXPECT_EQ(note(), "Applied to 2 identical texts.");
    EXPECT_EQ(translation(0), "Меню");
    EXPECT_EQ(translation(2), "Меню");
    EXPECT_EQ(translation(3), "");
    EXPECT_EQ(translation(4), "Меню");
    EXPECT_TRUE(window.session().modified());
    EXPECT_EQ(translatedCount(), "3 of 5 translated");
    EXPECT_TRUE(shownTitle().contains('*')) << shownTitle().toStdString();

    // Only untranslated lines are filled. The other two "Menu" lines have their text from the
    // first press, so the second finds none.
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(note(), "No untranslated line has the same original.");
}

TEST_F(FindTest, TextsNotForTranslationAreMarkedAndStillTranslated) {
    openClass(writeClass("Menu.class", {"/menu.png", "Play", "com.game.Menu", "%d", "{0}"}));
    const QAbstractItemModel* model = list()->model();
    const auto noteOf = [model](int row) {
        return model->index(row, 0).data(StringListModel::NoteRole).toString();
    };
    EXPECT_EQ(noteOf(0), "Probably not for translation: it looks like a resource path.");
    EXPECT_EQ(noteOf(1), "");
    EXPECT_EQ(noteOf(2), "Probably not for translation: it looks like a class name.");
    EXPECT_EQ(noteOf(3), "Probably not for translation: it looks like a format pattern.");
    EXPECT_EQ(noteOf(4), "Probably not for translation: it looks like a format pattern.");
    // The icon belongs to the original's column of a marked line. An ordinary line has none, nor
    // does the translation's column of a marked one.
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->index(1, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->index(0, 1).data(Qt::DecorationRole).isNull());

    // The mark is drawn before the text, and its tooltip says why.
    EXPECT_NE(drawnLine(0), drawnLine(1));
    const QRect cell = list()->visualRect(model->index(0, 0));
    // A help event carries its point twice, in the widget's own coordinates and in the screen's.
    // It is sent to the viewport, where an item view handles tooltips; sendEvent returns after it
    // is handled, so the text can be read at once.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list()->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains("it looks like a resource path"))
        << QToolTip::text().toStdString();
    // The application has one tooltip, so it is put away before the test goes on.
    QToolTip::hideText();

    // A mark is only a hint: the line is translated and saved as any other.
    typeTranslation(0, "/menu_ru.png");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(classTexts(dir / "Menu.class"),
              (std::vector<std::string>{"/menu_ru.png", "Play", "com.game.Menu", "%d", "{0}"}));
}

TEST_F(FindTest, TextsThatAreAlsoNamesAreMarkedWithTheirOtherUses) {
    // "run" is also a method's name, "Game" the class's; "Play" is only a text.
    ClassBuilder builder;
    // The class is named by this entry and not by its file: the file is Menu.class, yet "Game" is
    // the text that counts as a class name.
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    // The list follows the order of the string() calls, so "run", "Play" and "Game" are rows 0, 1
    // and 2. "run" is given again as a method's name below, which makes one text serve two uses.
    builder.string("run");
    builder.string("Play");
    builder.string("Game");
    builder.addMethod("run", "()V");
    writeFile(dir / "Menu.class", builder.build());
    openClass(dir / "Menu.class");

    const QAbstractItemModel* model = list()->model();
    const auto noteOf = [model](int row) {
        return model->index(row, 0).data(StringListModel::NoteRole).toString();
    };
    EXPECT_EQ(noteOf(0),
              "The class also uses this text as: method name. A translation changes only the "
              "text; the name stays as it is.");
    EXPECT_EQ(noteOf(1), "");
    EXPECT_TRUE(noteOf(2).contains("class name")) << noteOf(2).toStdString();
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->index(1, 0).data(Qt::DecorationRole).isNull());

    const QRect cell = list()->visualRect(model->index(0, 0));
    QHelpEvent help(QEvent::ToolTip, cell.center(), list()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list()->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains("method name")) << QToolTip::text().toStdString();
    QToolTip::hideText();

    // Translated and saved, the class on disk gives the text an entry of its own; the line still
    // shows the original, which keeps its mark.
    typeTranslation(0, QStringLiteral(u"бежать"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(classTexts(dir / "Menu.class"), (std::vector<std::string>{"бежать", "Play", "Game"}));
    EXPECT_FALSE(noteOf(0).isEmpty());
    EXPECT_FALSE(noteOf(2).isEmpty());
}

// Texts handed to a bootstrap method, a record's component names among them, and a class with an
// attribute Lexorin cannot read: each line's note says what a translation does there.
TEST_F(FindTest, TextsHandedToBootstrapMethodsAndUnreadAttributesAreTold) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Point"));
    int32_t names = builder.string("rx;ry");
    builder.string("Play");
    // The constants are built from the inside out, as each holds the index of those before it. In
    // the class file format tag 12 is a name and type, 10 a method reference and 15 a method
    // handle, whose kind 6 is a static call.
    int32_t nameAndType =
        builder.entry(12, ByteWriter().u2(builder.utf8("bootstrap")).u2(builder.utf8("()V")).data);
    int32_t method = builder.entry(
        10,
        ByteWriter().u2(builder.classRef("java/lang/runtime/ObjectMethods")).u2(nameAndType).data);
    int32_t handle = builder.entry(15, ByteWriter().u1(6).u2(method).data);
    // The attribute's four numbers are one bootstrap method, its handle, one argument, and the
    // argument: the "rx;ry" string.
    builder.addAttribute(
        builder.attribute("BootstrapMethods", ByteWriter().u2(1).u2(handle).u2(1).u2(names).data));
    writeFile(dir / "Point.class", builder.build());
    // The same builder goes on, so Unread.class has all of Point.class and one more attribute.
    // Point.class must be written before this, or it would hold the attribute too.
    builder.addAttribute(builder.attribute("SourceID", ByteWriter().u2(builder.utf8("Play")).data));
    writeFile(dir / "Unread.class", builder.build());

    // The list is asked for its model at each call, as two classes are opened in turn.
    const auto noteOf = [this](int row) {
        return list()->model()->index(row, 0).data(StringListModel::NoteRole).toString();
    };
    openClass(dir / "Point.class");
    // Two notes apply to this line, the text's other use and the hint against translating it; they
    // are joined by a line break.
    EXPECT_EQ(noteOf(0),
              "The class also hands this text to ObjectMethods.bootstrap as a bootstrap argument: "
              "a translation changes it there too.\nProbably not for translation: it lists a "
              "record's component names, which its toString() needs as they are.");
    EXPECT_EQ(noteOf(1), "");

    openClass(dir / "Unread.class");
    EXPECT_TRUE(noteOf(0).contains("ObjectMethods.bootstrap")) << noteOf(0).toStdString();
    // "Play" had no note in Point.class. The unread attribute alone brings this one, though the
    // text and its string constant are the same.
    EXPECT_EQ(noteOf(1),
              "The class holds attributes Lexorin cannot read, which may use this text too "
              "(unknown attribute `SourceID`): a translation goes into an entry of its own and "
              "leaves them as they are.");
    EXPECT_FALSE(list()->model()->index(1, 0).data(Qt::DecorationRole).isNull());
}

}  // namespace
}  // namespace lexorin::test
