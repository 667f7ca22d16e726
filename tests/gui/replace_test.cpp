// Find and replace in the window (Ctrl+H): Replace goes line by line, Replace All takes the lines
// the filter shows as one step to undo.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>

#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

class ReplaceTest : public WindowTest {
  protected:
    void SetUp() override {
        writeFile(dir / "Menu.rus",
                  std::string("[data]\r\n0=Hero goes\r\n1=hero and HERO\r\n2=\r\n3=Heroes\r\n"));
        openClass(writeClass("Menu.class", {"One", "Two", "Three", "Four"}));
    }
    QWidget* bar() const { return window.findChild<QWidget*>("ReplaceBar"); }
    QLineEdit* field(const char* name) const { return window.findChild<QLineEdit*>(name); }
    QString note() const { return window.findChild<QLabel*>("StatusNote")->text(); }
    void fill(const QString& find, const QString& replacement) {
        press(Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(bar()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), field("ReplaceFindEdit"));
        field("ReplaceFindEdit")->setText(find);
        field("ReplaceWithEdit")->setText(replacement);
    }
};

TEST_F(ReplaceTest, ReplaceAllTakesTheShownLinesAsOneStep) {
    window.findChild<QLineEdit*>("FilterEdit")->setText("o");  // One, Two, Four: not "Three"
    fill("hero", "Knight");
    window.findChild<QCheckBox*>("WholeWordsBox")->setChecked(true);
    window.findChild<QPushButton*>("ReplaceAllButton")->click();
    EXPECT_EQ(translation(0), "Knight goes");
    EXPECT_EQ(translation(1), "Knight and Knight");
    EXPECT_EQ(translation(3), "Heroes") << "not a whole word";
    EXPECT_EQ(note(), "Replaced: 3; lines changed: 2.");
    EXPECT_TRUE(window.session().modified());

    // Hidden by the filter: not touched.
    window.findChild<QCheckBox*>("WholeWordsBox")->setChecked(false);
    window.findChild<QLineEdit*>("FilterEdit")->setText("Four");
    field("ReplaceFindEdit")->setText("knight");
    window.findChild<QPushButton*>("ReplaceAllButton")->click();
    EXPECT_EQ(translation(0), "Knight goes");
    EXPECT_EQ(note(), "No translation among the lines shown holds the text.");

    // One undo takes the whole Replace All back (from the list: in the bar's fields Ctrl+Z
    // undoes their typing).
    press(Qt::Key_Escape);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translation(0), "Hero goes");
    EXPECT_EQ(translation(1), "hero and HERO");
    EXPECT_FALSE(window.session().modified());
}

TEST_F(ReplaceTest, ReplaceGoesLineByLineAndEscapeClosesTheBar) {
    fill("HERO", "Rider");
    window.findChild<QCheckBox*>("MatchCaseBox")->setChecked(true);
    QPushButton* replace = window.findChild<QPushButton*>("ReplaceButton");
    replace->click();  // nothing selected: goes to the first line holding it
    EXPECT_EQ(sourceBox()->toPlainText(), "Two");
    EXPECT_EQ(translation(1), "hero and HERO");
    replace->click();
    EXPECT_EQ(translation(1), "hero and Rider");
    EXPECT_EQ(translationBox()->toPlainText(), "hero and Rider");
    EXPECT_EQ(note(),
              "Replaced: 1 in line 2. No translation among the lines shown holds the text.");

    press(Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list());
}

}  // namespace
}  // namespace lexorin::test
