// Undo and redo in the window, Escape in the translation box, and the keyboard in the filter
// field.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest/QTest>

#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

const QColor kGreen(0, 128, 0);

class UndoWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        openClass(writeClass("Menu.class", {"Play", "Options", "Play", "Quit"}));
    }
    QLineEdit* filterEdit() const { return window.findChild<QLineEdit*>("FilterEdit"); }
    QAction* undoAction() const { return window.findChild<QAction*>("Undo1"); }
    /// The originals of the lines the list shows, in its order.
    QStringList shownLines() const {
        QStringList lines;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            lines << list()->model()->index(row, 0).data().toString();
        return lines;
    }
};

TEST_F(UndoWindowTest, UndoAndRedoEveryKindOfChangeWithColourCountAndTitle) {
    EXPECT_FALSE(undoAction()->isEnabled());
    typeTranslation(0, "Igrat");
    press(Qt::Key_Tab);  // stored by leaving the box
    typeTranslation(1, "Nastroiki");
    press(Qt::Key_Return, Qt::ControlModifier);  // stored by Ctrl+Enter, on to "Play" (2)
    clickLine(0);
    press(Qt::Key_I, Qt::ControlModifier);  // line 2 too
    ASSERT_EQ(translation(2), "Igrat");
    ASSERT_EQ(translatedCount(), "3 of 4 translated");
    ASSERT_TRUE(undoAction()->isEnabled());

    // From the list: Apply to Identical Texts, whole, then Ctrl+Enter's line.
    clickLine(3);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translation(2), "");
    EXPECT_EQ(translation(0), "Igrat");
    EXPECT_EQ(translatedCount(), "2 of 4 translated");
    EXPECT_EQ(sourceBox()->toPlainText(), "Play") << "the line changed is selected";
    EXPECT_TRUE(lineStatus().startsWith("Line 3 of 4")) << lineStatus().toStdString();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translation(1), "");
    EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translation(0), "");
    EXPECT_FALSE(hasPixel(drawnLine(0, 1), kGreen)) << "no longer green";
    EXPECT_FALSE(window.session().modified());
    EXPECT_FALSE(shownTitle().contains('*')) << shownTitle().toStdString();
    EXPECT_FALSE(undoAction()->isEnabled());

    // Redo by both shortcuts.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(translation(0), "Igrat");
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(translation(1), "Nastroiki");
    EXPECT_EQ(translationBox()->toPlainText(), "Nastroiki");
    EXPECT_EQ(translatedCount(), "2 of 4 translated");
    EXPECT_TRUE(shownTitle().contains('*')) << shownTitle().toStdString();

    // Saved, then undone back to the save: nothing unsaved.
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(shownTitle().contains('*'));
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(shownTitle().contains('*'));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window.session().modified());
    EXPECT_FALSE(shownTitle().contains('*'));
}

TEST_F(UndoWindowTest, CtrlZInTheBoxUndoesTheTypingFirstThenTheStoredChange) {
    typeTranslation(3, "Vyhod");
    press(Qt::Key_Tab);
    clickLine(3);
    press(Qt::Key_Return);
    press(Qt::Key_End);
    type("!");
    ASSERT_EQ(translationBox()->toPlainText(), "Vyhod!");

    press(Qt::Key_Z, Qt::ControlModifier);  // the box's own undo
    EXPECT_EQ(translationBox()->toPlainText(), "Vyhod");
    EXPECT_EQ(translation(3), "Vyhod");
    press(Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo in the box: the stored change
    EXPECT_EQ(translation(3), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    EXPECT_FALSE(window.session().modified());
}

TEST_F(UndoWindowTest, EscapeInTheBoxRestoresWhatItHeldWhenEntered) {
    typeTranslation(1, "Nastroiki");
    press(Qt::Key_Tab);
    clickLine(1);
    press(Qt::Key_Return);
    translationBox()->selectAll();
    type("Wrong");
    press(Qt::Key_Escape);
    EXPECT_EQ(translationBox()->toPlainText(), "Nastroiki");
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
    EXPECT_EQ(filterEdit()->text(), "");

    press(Qt::Key_Tab);  // leaving stores nothing new
    EXPECT_EQ(translation(1), "Nastroiki");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translation(1), "") << "the one change was the first typing";

    // A line without a translation: Escape empties the box again.
    typeTranslation(3, "Vyhod");
    press(Qt::Key_Escape);
    EXPECT_EQ(translationBox()->toPlainText(), "");
    press(Qt::Key_Tab);
    EXPECT_EQ(translation(3), "");
    EXPECT_FALSE(window.session().modified());
}

TEST_F(UndoWindowTest, ReturnAndDownInTheFilterGoToTheFirstShownLine) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
        clickLine(3);
        press(Qt::Key_F, Qt::ControlModifier);
        filterEdit()->setText("play");
        ASSERT_EQ(shownLines(), (QStringList{"Play", "Play"}));
        press(key);
        EXPECT_EQ(QApplication::focusWidget(), list()) << key;
        EXPECT_EQ(sourceBox()->toPlainText(), "Play");
        EXPECT_TRUE(lineStatus().startsWith("Line 1 of 4")) << lineStatus().toStdString();
        EXPECT_EQ(filterEdit()->text(), "play") << "nothing typed into the filter";
        // Return from the list goes on into the translation box.
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), translationBox());
        press(Qt::Key_Tab);
        filterEdit()->clear();
    }

    // F3 keeps the focus in the field; Return then goes to the line F3 reached.
    press(Qt::Key_F, Qt::ControlModifier);
    filterEdit()->setText("play");
    press(Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), filterEdit());
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_TRUE(lineStatus().startsWith("Line 3 of 4")) << lineStatus().toStdString();

    // Nothing shown: the focus stays in the field.
    press(Qt::Key_F, Qt::ControlModifier);
    filterEdit()->setText("nothing");
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), filterEdit());
}

TEST_F(UndoWindowTest, EscapeInTheFilterKeepsTheLineHiddenByIt) {
    clickLine(3);
    press(Qt::Key_F, Qt::ControlModifier);
    type("play");  // hides "Quit", the selected line
    ASSERT_EQ(shownLines(), (QStringList{"Play", "Play"}));
    press(Qt::Key_Escape);
    EXPECT_EQ(filterEdit()->text(), "");
    EXPECT_EQ(shownLines().size(), 4);
    EXPECT_EQ(sourceBox()->toPlainText(), "Quit") << "the place is not lost";
    EXPECT_TRUE(lineStatus().startsWith("Line 4 of 4")) << lineStatus().toStdString();
}

}  // namespace
}  // namespace lexorin::test
