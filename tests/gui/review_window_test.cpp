// Lines needing review and notes in the window: their colour and marks, the count, Needs Review
// (Ctrl+U) with undo, the filter's choice, Ctrl+Enter, and the note field under the boxes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_delegate.h"
#include "gui/string_list_model.h"
#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

const QColor kGreen(0, 128, 0);

class ReviewWindowTest : public WindowTest {
  protected:
    /// Opens Menu.class: "Play" translated and needing review, "Quit" translated with a note,
    /// "Help" and "Credits" untranslated.
    void openMenu() {
        writeFile(dir / "Menu.rus",
                  utf8ToAnsi("[data]\r\n0=Играть\r\n0.x=\"Играть\"\r\n0.f=1\r\n1=Выход\r\n"
                             "1.n=\"ask the designer\"\r\n"));
        openClass(writeClass("Menu.class", {"Play", "Quit", "Help", "Credits"}));
    }
    QPlainTextEdit* noteField() const { return window.findChild<QPlainTextEdit*>("NoteField"); }
    QAction* reviewOnly() const { return window.findChild<QAction*>("NeedsReviewOnly1"); }
    QString note() const { return window.findChild<QLabel*>("StatusNote")->text(); }
    QStringList shownLines() const {
        QStringList lines;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            lines << list()->model()->index(row, 0).data().toString();
        return lines;
    }
    QString selectedOriginal() const {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }
    bool needsReview(size_t row) const { return window.session().items().record(row).needsReview; }
    QString tooltipNote(int row) const {
        return list()
            ->model()
            ->index(row, StringListModel::TranslationColumn)
            .data(StringListModel::NoteRole)
            .toString();
    }
};

TEST_F(ReviewWindowTest, LinesNeedingReviewAreAmberMarkedAndCounted) {
    openMenu();
    clickLine(3);  // the lines drawn unselected
    EXPECT_TRUE(hasPixel(drawnLine(0, 0), StringListModel::kReviewColour));
    EXPECT_FALSE(hasPixel(drawnLine(0, 0), kGreen));
    EXPECT_TRUE(hasPixel(drawnLine(1, 0), kGreen));
    EXPECT_EQ(translatedCount(), "2 of 4 translated, 1 to review");

    // Marks before the translations, their tooltip saying why.
    const QAbstractItemModel* model = list()->model();
    EXPECT_FALSE(model->index(0, 1).data(Qt::DecorationRole).isNull());
    EXPECT_FALSE(model->index(1, 1).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->index(2, 1).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(tooltipNote(0), "This translation needs review.");
    EXPECT_EQ(tooltipNote(1), "Note: ask the designer");
    // The review mark is drawn in amber beside the text.
    EXPECT_TRUE(hasPixelNear(drawnLine(0, 1), StringListModel::kReviewColour, 8));
    EXPECT_FALSE(hasPixelNear(drawnLine(1, 1), StringListModel::kReviewColour, 8));
}

TEST_F(ReviewWindowTest, CtrlUTogglesFromTheListAndTheBoxAndUndoTakesItBack) {
    openMenu();
    clickLine(1);
    QAction* action = window.findChild<QAction*>("NeedsReview1");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isChecked());
    press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(needsReview(1));
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(translatedCount(), "2 of 4 translated, 2 to review");
    EXPECT_TRUE(shownTitle().contains("*")) << "the flag alone is a change to save";
    EXPECT_EQ(note(), "Line 2 needs review.");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(needsReview(1));
    EXPECT_FALSE(shownTitle().contains("*"));

    // From the translation box: what was typed is stored first, then marked.
    typeTranslation(2, QStringLiteral(u"Помощь"));
    press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(translation(2), "Помощь");
    EXPECT_TRUE(needsReview(2));
    // Typing another translation is the translator's own: reviewed.
    press(Qt::Key_Return);
    translationBox()->selectAll();
    type(QStringLiteral(u"Справка"));
    press(Qt::Key_Tab);
    EXPECT_FALSE(needsReview(2));

    clickLine(3);
    press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(needsReview(3));
    EXPECT_EQ(note(), "Only a translated line can need review.");

    // A one-line field keeps Qt's own Ctrl+U.
    clickLine(0);
    press(Qt::Key_F, Qt::ControlModifier);
    type("Pl");
    auto* filter = window.findChild<QLineEdit*>("FilterEdit");
    ASSERT_EQ(QApplication::focusWidget(), filter);
    ASSERT_EQ(selectedOriginal(), "Play");
    press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(needsReview(0));
    QLineEdit alone;
    alone.setText("Pl");
    QTest::keyClick(&alone, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(filter->text(), alone.text());
}

TEST_F(ReviewWindowTest, TheFilterKeepsLinesToReviewAndCtrlEnterStopsAtThem) {
    openMenu();
    ASSERT_NE(reviewOnly(), nullptr);
    reviewOnly()->setChecked(true);
    EXPECT_EQ(shownLines(), QStringList{"Play"});
    window.findChild<QAction*>("UntranslatedOnly1")->setChecked(true);
    EXPECT_EQ(shownLines(), (QStringList{"Play", "Help", "Credits"})) << "either";
    clickLine(0);
    press(Qt::Key_Escape);
    EXPECT_FALSE(reviewOnly()->isChecked());
    EXPECT_FALSE(window.findChild<QAction*>("UntranslatedOnly1")->isChecked());
    EXPECT_EQ(shownLines().size(), 4);

    // Ctrl+Enter from "Credits" wraps round to "Play", which needs review; Ctrl+Enter on it takes
    // it as reviewed and goes on to "Help".
    clickLine(3);
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selectedOriginal(), "Play");
    EXPECT_TRUE(needsReview(0));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(needsReview(0));
    EXPECT_EQ(selectedOriginal(), "Help");
    EXPECT_EQ(translatedCount(), "2 of 4 translated");
    EXPECT_TRUE(shownTitle().contains("*"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(needsReview(0));
}

TEST_F(ReviewWindowTest, TheNoteFieldShowsStoresAndFindsNotes) {
    openMenu();
    ASSERT_NE(noteField(), nullptr);
    clickLine(1);
    EXPECT_EQ(noteField()->toPlainText(), "ask the designer");
    const int oneLine = noteField()->height();

    clickLine(2);
    EXPECT_EQ(noteField()->toPlainText(), "");
    QTest::mouseClick(noteField()->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), noteField());
    type("Too long");
    press(Qt::Key_Return);
    type("for the menu?");
    press(Qt::Key_Return);
    type("ask");
    QApplication::processEvents();
    EXPECT_GT(noteField()->height(), oneLine) << "the field grows as it is typed in";

    // Leaving for another line stores it: a mark, "*", a step to undo.
    clickLine(3);
    QApplication::processEvents();
    EXPECT_EQ(window.session().items().record(2).note, "Too long\nfor the menu?\nask");
    EXPECT_FALSE(list()->model()->index(2, 1).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(shownTitle().contains("*"));
    EXPECT_EQ(noteField()->toPlainText(), "");

    // "#" filters by the notes.
    press(Qt::Key_F, Qt::ControlModifier);
    type("#ask");
    EXPECT_EQ(shownLines(), (QStringList{"Quit", "Help"}));
    press(Qt::Key_Escape);

    // A command run while the field has the focus stores the note first.
    clickLine(0);
    QTest::mouseClick(noteField()->viewport(), Qt::LeftButton);
    type("fine");
    press(Qt::Key_R, Qt::ControlModifier);  // Save Russian Text
    EXPECT_EQ(window.session().items().record(0).note, "fine");
    EXPECT_FALSE(shownTitle().contains("*"));
    EXPECT_NE(readText(dir / "Menu.rus").find("0.n=\"fine\""), std::string::npos);

    clickLine(0);
    press(Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(window.session().items().record(0).note, "");
    EXPECT_EQ(noteField()->toPlainText(), "");
}

}  // namespace
}  // namespace lexorin::test
