// The list in two columns (marks, elision, tooltips, colours) and the status bar: the count of
// translated lines, the selected line's sizes and the length warning.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QtTest/QTest>

#include "gui/string_list_delegate.h"
#include "gui/string_list_model.h"
#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"
#include "text/translatable_strings.h"

namespace lexorin::test {
namespace {

// Writes small class files, opens them in the window, edits by key presses and reads back model
// data, painted pixels and label texts. The window tests run on the WindowTest fixture, while the
// delegate test needs no window and compares texts with their marked form. Inside a window test
// the steps build on each other: a count or warning depends on the translations stored before it,
// so reordering steps changes the expected values.
const QColor kGreen(0, 128, 0);

TEST_F(WindowTest, ListShowsOriginalAndTranslationInTwoColumns) {
    // The .rus file has to lie beside the class before the class is opened, because its
    // translations are read on opening. Its keys count from zero, so "1=" belongs to "Quit", and
    // its text is in the ANSI code page.
    writeFile(dir / "Menu.rus", "[data]\r\n1=" + utf8ToAnsi("Выход") + "\r\n");
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    const QAbstractItemModel* model = list()->model();

    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Original");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Translation");
    EXPECT_EQ(model->index(1, 0).data().toString(), "Quit");
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral(u"Выход"));
    EXPECT_EQ(model->index(0, 1).data().toString(), "");
    // The translated line is green in both columns, the other in neither.
    EXPECT_TRUE(hasPixel(drawnLine(1, 0), kGreen));
    EXPECT_TRUE(hasPixel(drawnLine(1, 1), kGreen));
    EXPECT_FALSE(hasPixel(drawnLine(0, 0), kGreen));

    // What a line shows of a text with line breaks and outer blanks: one line with marks.
    openClass(writeClass("Help.class", {"Keys 2, 4\nmove ", "Score: "}));
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(list()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The model was fetched before the second file was opened and is read again here, so the list
    // must keep the same model across files. The model hands out the raw text; the marks come from
    // the delegate.
    EXPECT_EQ(delegate->displayText(model->index(0, 0).data(), {}),
              QStringLiteral(u"Keys 2, 4\u21B5move\u00B7"));
    EXPECT_EQ(delegate->displayText(model->index(1, 0).data(), {}),
              QStringLiteral(u"Score:\u00B7"));

    // The list takes what the window gains; each column half of it.
    const int listBefore = list()->width();
    window.resize(window.width() + 300, window.height());
    // The new width reaches the list and its columns only when the events have run. Of the 300
    // pixels gained the list must get at least half, and the columns may differ by 2 pixels.
    QApplication::processEvents();
    EXPECT_GE(list()->width(), listBefore + 150);
    EXPECT_NEAR(list()->columnWidth(0), list()->columnWidth(1), 2);
}

TEST(StringListDelegateTest, MarksLineBreaksTabsAndOuterBlanks) {
    // A lone CR is "␍" where the font has it, and then never the line break's mark.
    const QChar cr = StringListDelegate::loneCrMark();
    EXPECT_TRUE(cr == QChar(u'\u240D') || cr == QChar(u'\u21E4'));
    // CR LF counts as one break, so "\r\r\n" gives the lone CR's mark and then a single break
    // mark. Blanks get a dot only at the outer ends, the no-break space included: the space inside
    // "x y" stays plain, while three blanks alone become three dots.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {"Play", "Play"},
        {"Game\r\nover", QStringLiteral(u"Game\u21B5over")},
        {"a\nb\rc", QStringLiteral(u"a\u21B5b") + cr + "c"},
        {"\r", QString(cr)},
        {"\r\r\n", cr + QStringLiteral(u"\u21B5")},
        {"\t", QStringLiteral(u"\u21E5")},
        {"Name:\tValue", QStringLiteral(u"Name:\u21E5Value")},
        {"  Score: ", QStringLiteral(u"\u00B7\u00B7Score:\u00B7")},
        {QStringLiteral(u"\u00A0x y\u00A0"), QStringLiteral(u"\u00B7x y\u00B7")},
        {"   ", QStringLiteral(u"\u00B7\u00B7\u00B7")},
        {" \r\n ", QStringLiteral(u"\u00B7\u21B5\u00B7")},
        {QStringLiteral(u"a\u2028b"), QStringLiteral(u"a\u21B5b")},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringListDelegate::markedText(c.text), c.shown) << c.text.toStdString();
}

TEST_F(WindowTest, LongTextsAreElidedAndShowWholeInATooltip) {
    const std::string longText =
        "You have reached the end of the dungeon. Press 5 to continue your journey, or 0 to "
        "return to the main menu and save the game.";
    openClass(writeClass("Menu.class", {"Play", longText}));
    // The window is made narrow so that the long text cannot fit its column, and the events must
    // run before the column width is read below.
    window.resize(500, 400);
    QApplication::processEvents();

    const QFontMetrics metrics(list()->font());
    const int width = list()->columnWidth(0) - 6;
    // Calling the shortening directly with the list's font lets the result be measured. It must
    // end in an ellipsis and still fit the width, while "Play", which fits, comes back unchanged.
    const QString shown =
        StringListDelegate::shownText(QString::fromStdString(longText), metrics, width);
    EXPECT_TRUE(shown.endsWith(QChar(u'\u2026'))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_EQ(StringListDelegate::shownText("Play", metrics, width), "Play");
    EXPECT_EQ(list()->model()->index(1, 0).data(Qt::ToolTipRole).toString().toStdString(),
              longText);

    // Hovering shows the whole text for the cut line and nothing for the line that fits.
    const auto hover = [this](int row) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QRect cell = list()->visualRect(list()->model()->index(row, 0));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        list()->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString tip = hover(1);
    // The start and the end are looked for separately, so line wrapping or markup between them
    // does not matter.
    EXPECT_TRUE(tip.contains("You have reached the end of the dungeon.")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("and save the game.")) << tip.toStdString();
    EXPECT_EQ(hover(0), "");
    QToolTip::hideText();
}

TEST_F(WindowTest, StatusBarCountsTranslatedLinesAfterTypingAndAfterSave) {
    EXPECT_EQ(translatedCount(), "");
    writeFile(dir / "Menu.rus", "[data]\r\n0=" + utf8ToAnsi("Играть") + "\r\n");
    openClass(writeClass("Menu.class", {"Play", "Options", "Quit"}));
    EXPECT_EQ(translatedCount(), "1 of 3 translated");

    // The typed text is only in the box at first. Tab leaves the box and stores it, and the count
    // follows what is stored: 1 before Tab, 2 after.
    typeTranslation(1, QStringLiteral(u"Настройки"));
    EXPECT_EQ(translatedCount(), "1 of 3 translated") << "not stored yet";
    press(Qt::Key_Tab);
    EXPECT_EQ(translatedCount(), "2 of 3 translated");

    typeTranslation(0, QString());
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    EXPECT_EQ(translatedCount(), "1 of 3 translated") << "an emptied translation";

    // Save stores the pending translation and keeps every one, and says what it wrote.
    typeTranslation(2, QStringLiteral(u"Выход"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(translatedCount(), "2 of 3 translated");
    EXPECT_EQ(window.findChild<QLabel*>("StatusNote")->text(), "Saved Menu.class: 2 translations");

    window.Close1Click();
    EXPECT_EQ(translatedCount(), "");
}

TEST_F(WindowTest, StatusBarShowsTheSelectedLineAndWarnsOfLongTranslations) {
    writeFile(dir / "Menu.rus", "[data]\r\n1=" + utf8ToAnsi("Выход") + "\r\n");
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    EXPECT_EQ(lineStatus(), "");

    clickLine(1);
    // The line number counts from one and the sizes are UTF-8 bytes: five Cyrillic letters of two
    // bytes make 10. The warning goes by characters instead, and 5 against 4 is 1.25 times, so
    // there is none.
    EXPECT_EQ(lineStatus(), "Line 2 of 2    Original: 4 bytes    Translation: 10 bytes");
    EXPECT_EQ(lengthWarning(), "");

    // The sizes and the warning follow the typing.
    press(Qt::Key_Return);
    translationBox()->selectAll();
    type(QStringLiteral(u"Игра"));
    EXPECT_EQ(lineStatus(), "Line 2 of 2    Original: 4 bytes    Translation: 8 bytes");
    EXPECT_EQ(lengthWarning(), "");
    // Six characters against four are exactly 1.5 times, which is still allowed. The two
    // exclamation marks below make it eight against four, hence "2.0 times", although the bytes
    // would give 14 against 4.
    type(QStringLiteral(u"ть"));
    EXPECT_EQ(lengthWarning(), "") << "exactly half again as long";
    type(QStringLiteral(u"!!"));
    EXPECT_EQ(lengthWarning(), "The translation is 2.0 times as long as the original");
    press(Qt::Key_Tab);
    clickLine(1);
    EXPECT_EQ(lengthWarning(), "The translation is 2.0 times as long as the original")
        << "the stored translation";

    press(Qt::Key_Return);
    translationBox()->selectAll();
    // With a limit of 65535 the division gives 32767, so 32768 letters of two bytes go in: 65536
    // bytes, one too many. This message takes the place of the one about the ratio.
    translationBox()->insertPlainText(QString(int(kMaxUtf8Bytes / 2 + 1), QChar(u'Ж')));
    EXPECT_EQ(lengthWarning(), "Too long for a class file: 65536 bytes, at most 65535 fit");

    clickLine(0);
    EXPECT_EQ(lineStatus(), "Line 1 of 2    Original: 4 bytes");
    EXPECT_EQ(lengthWarning(), "");
}

TEST_F(WindowTest, TitleShowsUnsavedChanges) {
    const std::filesystem::path path = writeClass("Menu.class", {"Play"});
    openClass(path);
    const QString title = "[" + QString::fromStdString(path.string()) + "] - Lexorin";
    EXPECT_EQ(shownTitle(), title);
    EXPECT_FALSE(window.isWindowModified());

    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), "[" + QString::fromStdString(path.string()) + "]* - Lexorin");

    press(Qt::Key_R, Qt::ControlModifier);  // Save Russian Text
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), title);

    // A "[*]" in the path is the path's own.
    std::filesystem::create_directory(dir / "[*]");
    // Qt reads "[*]" in a window title as the place for the unsaved mark and removes it when
    // nothing is unsaved. The path's own "[*]" must therefore be escaped to appear in the title.
    const std::filesystem::path odd = writeClass("[*]/Menu.class", {"Play"});
    openClass(odd);
    EXPECT_EQ(shownTitle(), "[" + QString::fromStdString(odd.string()) + "] - Lexorin");
}

}  // namespace
}  // namespace lexorin::test
