// The string editor: selecting lines, typing translations, leaving the box, and the list colours.
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "app/gui/string_list_delegate.h"
#include "app/gui/string_list_model.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

const QColor kGreen(0, 128, 0);

class StringEditorTest : public WindowTest {
  protected:
    void SetUp() override { openClass(writeClass("Menu.class", {"Play", "Options", "Quit"})); }
};

TEST_F(StringEditorTest, TabStoresTheTypedTranslationAndDrawsTheLineGreen) {
    clickLine(1);
    EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    EXPECT_FALSE(hasPixel(drawnLine(1), kGreen));

    press(Qt::Key_Return);
    type(QStringLiteral(u"Настройки"));
    press(Qt::Key_Tab);

    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(translation(1), "Настройки");
    EXPECT_EQ(translation(0), "");
    EXPECT_TRUE(window.session().modified());
    EXPECT_EQ(sourceBox()->toPlainText(), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");
    // Selected, with the focus back in the list: green on the highlight.
    EXPECT_TRUE(hasPixel(drawnLine(1), kGreen));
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
    clickLine(2);
    EXPECT_EQ(translation(2), "Выход");
    EXPECT_EQ(sourceBox()->toPlainText(), "Quit");
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Выход"));
}

TEST_F(StringEditorTest, MenusAndDialogsDoNotLeaveTheBox) {
    typeTranslation(0, QStringLiteral(u"Играть"));

    auto* help = window.findChild<QMenu*>("Help1");
    help->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->close();
    window.About1Click();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "About");
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Играть"));
    EXPECT_EQ(translation(0), "");
    EXPECT_FALSE(window.session().modified());
}

TEST_F(StringEditorTest, TextTypedWithNoLineSelectedIsNotStored) {
    translationBox()->setFocus();
    type(QStringLiteral("orphan"));
    list()->setFocus();

    EXPECT_FALSE(window.session().modified());
    EXPECT_EQ(translationBox()->toPlainText(), "orphan");
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(translation(row), "");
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
             const QRect line = list()->visualRect(list()->model()->index(1, 0));
             QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, line.center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickLine(1);
        ASSERT_EQ(QApplication::focusWidget(), list());
        c.act();
        EXPECT_EQ(QApplication::focusWidget(), translationBox());
        EXPECT_EQ(sourceBox()->toPlainText(), "Options");
    }
}

TEST_F(StringEditorTest, TabGoesBetweenTheListAndTheTranslationBoxOnly) {
    clickLine(0);
    QWidget* expected[] = {translationBox(), list(), translationBox(), list()};
    for (QWidget* next : expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), translationBox());
}

TEST_F(StringEditorTest, SaveShowsAppliedTranslationsAsTextsInTheNormalColour) {
    typeTranslation(1, QStringLiteral(u"Настройки"));
    press(Qt::Key_Tab);
    window.Save1Click();

    const QModelIndex line = list()->model()->index(1, 0);
    EXPECT_EQ(line.data().toString(), QStringLiteral(u"Настройки"));
    EXPECT_FALSE(line.data(StringListModel::TranslatedRole).toBool());
    EXPECT_FALSE(hasPixel(drawnLine(1), kGreen));
    // Replacing a line's text keeps the selection.
    EXPECT_TRUE(list()->selectionModel()->isRowSelected(1, {}));
}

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
        option.state = c.state | QStyle::State_Enabled | QStyle::State_Active;
        EXPECT_EQ(StringListDelegate::textColour(option, c.translated), c.expected)
            << "translated " << c.translated << ", state " << int(c.state);
    }
}

}  // namespace
}  // namespace lexorin::test
