// The string editor: selecting lines, typing translations, leaving the box, and the list colours.
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_delegate.h"
#include "gui/string_list_model.h"
#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

// These tests follow a translation from the keyboard into the session. Selecting a line fills the
// source and translation boxes, typing changes the box alone, and moving the focus out of it
// stores the text into the line it was typed for and empties both boxes. The checks therefore read
// three places: the boxes, the stored translation and the session's modified flag. Many steps
// depend on where the focus is, so the tests assert it before they act. The last test checks the
// delegate's choice of text colour without a window.
const QColor kGreen(0, 128, 0);

class StringEditorTest : public WindowTest {
  protected:
    // Opens three untranslated lines and selects none. Tests that need a side file or other
    // strings open a second class over this one.
    void SetUp() override { openClass(writeClass("Menu.class", {"Play", "Options", "Quit"})); }
};

TEST_F(StringEditorTest, TabStoresTheTypedTranslationAndDrawsTheLineGreen) {
    clickLine(1);
    EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    EXPECT_FALSE(hasPixel(drawnLine(1), kGreen));

    // Enter in the list moves the focus to the translation box; without it the typing would go to
    // the list.
    press(Qt::Key_Return);
    type(QStringLiteral(u"Настройки"));
    press(Qt::Key_Tab);

    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(translation(1), "Настройки");
    EXPECT_EQ(translation(0), "");
    EXPECT_TRUE(window.session().modified());
    // Leaving the box empties both boxes although the line stays selected in the list.
    EXPECT_EQ(sourceBox()->toPlainText(), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    // Selected, with the focus back in the list: green on the highlight (under the style's
    // focus frame, which may wash the whole line lightly).
    EXPECT_TRUE(hasPixelNear(drawnLine(1), kGreen, 32));
    EXPECT_FALSE(hasPixel(drawnLine(1), Qt::white));
    EXPECT_FALSE(hasPixel(drawnLine(0), kGreen));

    // Selected again, the line shows its text and its translation.
    clickLine(1);
    EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Настройки"));
    // With the focus in the translation box the selected line turns white on the highlight.
    press(Qt::Key_Return);
    EXPECT_FALSE(hasPixel(drawnLine(1), kGreen));
    EXPECT_TRUE(hasPixel(drawnLine(1), Qt::white));
}

TEST_F(StringEditorTest, LinesTypedInTheBoxAreKeptWithCrLf) {
    typeTranslation(0, QStringLiteral("Start\nthe game"));
    press(Qt::Key_Tab);
    // The box works with a bare LF, the stored text with CR LF. Selecting the line again turns it
    // back, so the added CR never shows in the box.
    EXPECT_EQ(translation(0), "Start\r\nthe game");

    clickLine(0);
    EXPECT_EQ(translationBox()->toPlainText(), "Start\nthe game");
}

TEST_F(StringEditorTest, LeavingTheBoxUnchangedDoesNotModify) {
    // A side file can hold line breaks a box cannot show as they are: a lone LF here.
    writeFile(dir / "Lone.rus", std::string("[data]\r\n0=first\xB9second\r\n"));
    openClass(writeClass("Lone.class", {"One", "Two"}));
    ASSERT_EQ(translation(0), "first\nsecond");

    clickLine(0);
    press(Qt::Key_Return);
    // Nothing was typed, so nothing may be stored. Storing the box's text regardless would turn
    // the lone LF into CR LF and mark the session as modified.
    press(Qt::Key_Tab);

    EXPECT_EQ(translation(0), "first\nsecond");
    EXPECT_FALSE(window.session().modified());
    EXPECT_EQ(sourceBox()->toPlainText(), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");
}

TEST_F(StringEditorTest, ClickingAnotherLineStoresIntoTheLineSelectedBefore) {
    typeTranslation(0, QStringLiteral(u"Играть"));
    clickLine(2);

    EXPECT_EQ(translation(0), "Играть");
    EXPECT_EQ(translation(2), "");
    EXPECT_EQ(sourceBox()->toPlainText(), "Quit");
    EXPECT_EQ(translationBox()->toPlainText(), "");

    // Back on the same line: leaving the box empties both, and the click fills them again.
    press(Qt::Key_Return);
    type(QStringLiteral(u"Выход"));
    // Here the line left and the line clicked are the same, so the selection does not change. The
    // boxes must be filled again all the same, after the leaving has emptied them.
    clickLine(2);
    EXPECT_EQ(translation(2), "Выход");
    EXPECT_EQ(sourceBox()->toPlainText(), "Quit");
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Выход"));
}

TEST_F(StringEditorTest, MenusAndDialogsDoNotLeaveTheBox) {
    typeTranslation(0, QStringLiteral(u"Играть"));

    auto* help = window.findChild<QMenu*>("Help1");
    help->popup(window.mapToGlobal(QPoint(0, 0)));
    // The menu is closed only once it is really on screen; closed earlier it might never take the
    // focus, and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->close();
    window.About1Click();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "About");
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Играть"));
    // The text is still in the box and still not stored: neither the menu nor the dialog counted
    // as leaving it.
    EXPECT_EQ(translation(0), "");
    EXPECT_FALSE(window.session().modified());
}

// Typing with no line selected has no line to go to: the box takes none of it.
TEST_F(StringEditorTest, TranslationBoxTakesNoTypingWithNoLineSelected) {
    // Confirms the starting point, since with a selected line the box would take the typing.
    ASSERT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    translationBox()->setFocus();
    type(QStringLiteral("orphan"));
    EXPECT_EQ(translationBox()->toPlainText(), "");
    // Moves the focus out, the step that stores a text elsewhere. With no line selected it must
    // change no line and leave the session unmodified.
    list()->setFocus();

    EXPECT_FALSE(window.session().modified());
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(translation(row), "");

    // Once a line is selected, the box takes typing again.
    typeTranslation(2, QStringLiteral(u"Выход"));
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Выход"));
}

TEST_F(StringEditorTest, EnterAndDoubleClickMoveTheFocusToTheTranslationBox) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Return", [this] { press(Qt::Key_Return); }},
        {"Enter", [this] { press(Qt::Key_Enter); }},
        {"double click",
         [this] {
             // The click needs a point in the viewport, so it is taken from the middle of the
             // line's rectangle, wherever the style puts it.
             const QRect line = list()->visualRect(list()->model()->index(1, 0));
             QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, line.center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickLine(1);
        // The case before left the focus in the translation box. Without this check a case whose
        // action did nothing could pass on that leftover focus.
        ASSERT_EQ(QApplication::focusWidget(), list());
        c.act();
        EXPECT_EQ(QApplication::focusWidget(), translationBox());
        EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    }
}

// However the focus enters the translation box, the box first shows the selected line: leaving
// the box emptied both boxes, and leaving it again unchanged must not store that empty text.
TEST_F(StringEditorTest, EnteringTheBoxShowsTheSelectedLineSoLeavingItChangesNothing) {
    // Key 1 is the second line, "Options", so the box has a stored translation that could be lost.
    writeFile(dir / "Game.rus", "[data]\r\n1=" + utf8ToAnsi("Настройки") + "\r\n");
    openClass(writeClass("Game.class", {"Play", "Options", "Quit"}));
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"Enter", [this] { press(Qt::Key_Return); }},
        {"Tab", [this] { press(Qt::Key_Tab); }},
        {"double click",
         [this] {
             const QRect line = list()->visualRect(list()->model()->index(1, 0));
             QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, line.center());
         }},
        {"click into the box",
         [this] {
             QTest::mouseClick(translationBox()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
         }},
    };
    // Selected once, before the loop. Each round's Tab empties the boxes and leaves the line
    // selected, so the next way in has to fill them again without a new click on the line.
    clickLine(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QApplication::focusWidget(), list());
        c.enter();
        ASSERT_EQ(QApplication::focusWidget(), translationBox());
        EXPECT_EQ(sourceBox()->toPlainText(), "Options");
        EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Настройки"));
        // If the box had stayed empty on entry, leaving it would store that empty text over
        // "Настройки". The Tab also returns the focus to the list, where the next case starts.
        press(Qt::Key_Tab);
        EXPECT_EQ(translation(1), "Настройки");
        EXPECT_FALSE(window.session().modified());
    }
}

TEST_F(StringEditorTest, EnterAndDoubleClickWithNoLineSelectedTakeTheCurrentLine) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Enter", [this] { press(Qt::Key_Return); }},
        {"double click below the lines",
         [this] {
             const QPoint below(10, list()->viewport()->height() - 4);
             // Makes sure the point lies under the last line. An ASSERT inside a lambda ends only
             // the lambda, so the double click is then skipped and the focus check after the call
             // fails as well.
             ASSERT_FALSE(list()->indexAt(below).isValid());
             QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, below);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case stores a translation, so opening the class again for the second brings up
        // the question about unsaved changes. The reply No drops them. In the first round nothing
        // is modified and no reply is set, as none would be used.
        if (window.session().modified())
            dialogs.replies = {Reply::click(QMessageBox::No)};
        openClass(writeClass("Game.class", {"Play", "Options"}));
        activate();
        list()->setFocus();
        // Opening a class selects no line, which is the state this test is about.
        ASSERT_TRUE(list()->selectionModel()->selectedRows().isEmpty());

        c.act();

        ASSERT_EQ(QApplication::focusWidget(), translationBox());
        // With nothing selected the first line is taken and becomes selected, so the typed text
        // has a line to go to.
        EXPECT_TRUE(list()->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(sourceBox()->toPlainText(), "Play");
        type(QStringLiteral(u"Играть"));
        press(Qt::Key_Tab);
        EXPECT_EQ(translation(0), "Играть");
    }
}

// Uses the plain window fixture, with no class opened: there is no line to take, so the focus must
// stay in the list and nothing becomes selected.
TEST_F(WindowTest, EnterAndDoubleClickInAnEmptyListDoNothing) {
    list()->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), list());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
}

// The box's text reaches the line as it is: no-break spaces (Windows-1251 0xA0) stay, and
// every line break, Shift+Enter's too, becomes CR LF.
TEST_F(StringEditorTest, TranslationKeepsNoBreakSpacesAndLineBreaks) {
    // Byte 0xA0 is the no-break space in the side file's encoding. The "k" after it is no hex
    // digit, so the escape ends where it should.
    writeFile(dir / "Game.rus", std::string("[data]\r\n1=10\xA0km\r\n"));
    openClass(writeClass("Game.class", {"Play", "Distance", "Quit"}));

    typeTranslation(0, QStringLiteral(u"Новая\u00A0игра"));
    press(Qt::Key_Tab);
    // Qt's toPlainText returns plain spaces for no-break ones, so a text read from the box that
    // way would fail here.
    EXPECT_EQ(translation(0), "Новая\u00A0игра");

    // Loaded from the side file, then edited.
    clickLine(1);
    press(Qt::Key_Return);
    translationBox()->moveCursor(QTextCursor::End);
    type(QStringLiteral("!"));
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(1), "10\u00A0km!");

    typeTranslation(2, QStringLiteral(u"Выйти"));
    // In a Qt text box Shift+Enter puts in a line separator, U+2028, where Enter begins a new
    // paragraph. Both have to be stored as CR LF, so the three typed pieces end up with two equal
    // breaks.
    press(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral(u"сейчас"));
    press(Qt::Key_Return);
    type(QStringLiteral("?"));
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(2), "Выйти\r\nсейчас\r\n?");
}

TEST_F(StringEditorTest, TabGoesBetweenTheListAndTheTranslationBoxOnly) {
    clickLine(0);
    // Four presses go round twice, so a third widget in the tab order would show. Tab must also
    // leave the box rather than type a tab character. Backtab from the list leads to the box as
    // well, as there are just these two stops.
    QWidget* expected[] = {translationBox(), list(), translationBox(), list()};
    for (QWidget* next : expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
}

TEST_F(StringEditorTest, SaveKeepsTheOriginalAndItsTranslation) {
    typeTranslation(1, QStringLiteral(u"Настройки"));
    press(Qt::Key_Tab);
    window.Save1Click();

    const QModelIndex line = list()->model()->index(1, 0);
    // Saving does not put the translation in place of the original: the first column still says
    // "Options", and the line still counts as translated.
    EXPECT_EQ(line.data().toString(), QStringLiteral(u"Options"));
    EXPECT_TRUE(line.data(StringListModel::TranslatedRole).toBool());
    // Replacing a line's text keeps the selection.
    EXPECT_TRUE(list()->selectionModel()->isRowSelected(1, {}));
}

// Selected without focus gives white, translated or not. Otherwise a translated line is green,
// even on the highlight, and an untranslated one takes the palette's colour: HighlightedText when
// selected with focus, Text when not selected. Yellow is set for HighlightedText so that this case
// cannot be mistaken for the white one.
TEST(StringListDelegateTest, TextColourFollowsTranslationSelectionAndFocus) {
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::yellow);
    struct Case {
        bool translated;
        QStyle::State state;
        QColor expected;
    };
    const Case cases[] = {
        {false, {}, Qt::black},
        {false, QStyle::State_Selected | QStyle::State_HasFocus, Qt::yellow},
        {false, QStyle::State_Selected, Qt::white},
        {true, {}, kGreen},
        {true, QStyle::State_Selected | QStyle::State_HasFocus, kGreen},
        {true, QStyle::State_Selected, Qt::white},
        // The focus frame alone (current, not selected) changes nothing.
        {false, QStyle::State_HasFocus, Qt::black},
        {true, QStyle::State_HasFocus, kGreen},
    };
    for (const Case& c : cases) {
        QStyleOptionViewItem option;
        option.palette = palette;
        // Enabled and active are the same in every case, so the results differ only by
        // translation, selection and focus.
        option.state = c.state | QStyle::State_Enabled | QStyle::State_Active;
        EXPECT_EQ(StringListDelegate::textColour(option, c.translated), c.expected)
            << "translated " << c.translated << ", state " << int(c.state);
    }
}

}  // namespace
}  // namespace lexorin::test
