// The checks in the window: marks on failing lines, the status bar, F8 and Check Translations;
// and the spelling of the translation box.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_model.h"
#include "gui/window_text.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

class ChecksWindowTest : public WindowTest {
  protected:
    // Gives -1 when no row is selected, and otherwise the first selected row.
    int selectedRow() const {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // Labels and actions are found by object name; an unknown name gives null, which this line
    // would dereference.
    QString label(const char* name) const { return window.findChild<QLabel*>(name)->text(); }
    QAction* action(const char* name) const { return window.findChild<QAction*>(name); }
    // Reads the session's record and not the box, so text that is typed but not yet stored does
    // not show here.
    QString stored(size_t row) const {
        return fromText(window.session().items().record(row).translation);
    }
};

TEST_F(ChecksWindowTest, AFailingLineIsMarkedAndF8GoesToIt) {
    // Rows 1 and 3 are the ones made to fail: "Очки" drops the %d, and "Уровень" drops the space
    // at the end of "Level ".
    openClass(writeClass("Menu.class", {"Play", "Score: %d", "Quit", "Level "}));
    typeTranslation(1, QStringLiteral(u"Очки"));
    EXPECT_EQ(label("CheckStatus"), QStringLiteral("Fails: placeholders"))
        << "the status follows the typing";
    press(Qt::Key_Tab);  // leaving the box stores the translation, mark and all
    EXPECT_EQ(stored(1), QStringLiteral(u"Очки")) << "a mark never keeps a translation out";

    const QModelIndex failing = list()->model()->index(1, StringListModel::TranslationColumn);
    EXPECT_FALSE(failing.data(Qt::DecorationRole).isNull());
    EXPECT_EQ(failing.data(StringListModel::NoteRole).toString(),
              QStringLiteral("The translation fails these checks:\nplaceholders: %d missing"));
    // Row 0 has no translation, and an untranslated line gets no mark.
    EXPECT_TRUE(list()->model()->index(0, 1).data(Qt::DecorationRole).isNull());

    clickLine(3);  // the mark of a selected line takes the selection's tint
    // The model can offer a mark that is never painted, so the drawn row is searched for the
    // colour too. Row 0 is the counterpart: it shows that ordinary drawing has no such colour.
    EXPECT_TRUE(hasPixelNear(drawnLine(1, StringListModel::TranslationColumn),
                             StringListModel::kFindingColour, 24));
    EXPECT_FALSE(hasPixelNear(drawnLine(0, StringListModel::TranslationColumn),
                              StringListModel::kFindingColour, 24));
    // Row 3 is selected and still untranslated, so the status has nothing to report.
    EXPECT_EQ(label("CheckStatus"), QString());
    press(Qt::Key_F8);
    EXPECT_EQ(selectedRow(), 1) << "F8 wraps round to the line with a finding";
    EXPECT_EQ(label("CheckStatus"), QStringLiteral("Fails: placeholders"));
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(selectedRow(), 1) << "the only such line";

    // Another finding, typed and stored by moving on with F8 from the box.
    typeTranslation(3, QStringLiteral(u"Уровень"));
    // The text is stored before the move. The search then starts from row 3, finds nothing below
    // and wraps round to row 1.
    press(Qt::Key_F8);
    EXPECT_EQ(stored(3), QStringLiteral(u"Уровень"));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), translationBox()) << "typing goes on there";
    // From row 1 the next stop is row 3, so the translation stored a moment ago already counts as
    // a finding.
    press(Qt::Key_F8);
    EXPECT_EQ(selectedRow(), 3);

    // Starting from row 0, above both findings, makes row 1 the first one reached.
    clickLine(0);
    action("CheckTranslations1")->trigger();
    EXPECT_EQ(selectedRow(), 1);
    // Rows 1 and 3 are the translated lines and each has one finding; the two untranslated lines
    // are left out of the count.
    EXPECT_EQ(label("StatusNote"),
              QStringLiteral("Check Translations: 2 findings in 2 of 2 translated lines"));
}

TEST_F(ChecksWindowTest, NoFindingSaysSo) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    clickLine(0);
    press(Qt::Key_F8);
    // With nothing to go to, the search ends and the selection stays where it was.
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(label("StatusNote"), QStringLiteral("No line shown fails a check."));
}

// Runs where Debian's hunspell-ru is installed (scripts/install-deps.sh installs it).
TEST_F(ChecksWindowTest, AMisspelledRussianWordIsUnderlinedAsItIsTyped) {
    if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/ru_RU.dic")))
        GTEST_SKIP() << "no Russian dictionary; install hunspell-ru";
    const QMenu* languages = window.findChild<QMenu*>("SpellLanguage1");
    ASSERT_NE(languages, nullptr);
    QStringList checked;
    // Gathers every checked language instead of looking for Russian alone, so a second checked one
    // would fail the comparison.
    for (const QAction* item : languages->actions()) {
        if (item->isChecked())
            checked << item->data().toString();
    }
    EXPECT_EQ(checked, QStringList{QStringLiteral("ru_RU")}) << "Russian by default";

    openClass(writeClass("Menu.class", {"Hello world, %s"}));
    // "Превед" is the one misspelling; "мир" is correct and %s is a placeholder, so neither may be
    // underlined.
    typeTranslation(0, QStringLiteral(u"Превед мир, %s"));
    // Spelling marks are looked for in the text layout, apart from the document's own character
    // formats. Their positions count from the start of the block; this is the first block, so they
    // fit the plain text unchanged.
    const auto underlined = [this] {
        QStringList words;
        for (const QTextLayout::FormatRange& range :
             translationBox()->document()->firstBlock().layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << translationBox()->toPlainText().mid(range.start, range.length);
        }
        return words;
    };
    // The dictionary is read in the background, once for the program.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !underlined().isEmpty(); }, 20000));
    // The wait ends with the first underline, and the full list is compared only then.
    EXPECT_EQ(underlined(), QStringList{QStringLiteral(u"Превед")});
    type(QStringLiteral(u" првиет"));
    // There is no second wait: with the dictionary loaded, the new word must be marked by the time
    // typing ends, and the earlier mark must stay.
    EXPECT_EQ(underlined(), (QStringList{QStringLiteral(u"Превед"), QStringLiteral(u"првиет")}))
        << "as it is typed";
}

}  // namespace
}  // namespace lexorin::test
