// The window's place on the screen and between runs, its icon, title, shortcuts and tooltips,
// the guide at start, and what Open and Close leave behind.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>

#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Paths in these tests are std::filesystem values, while titles and dialog replies are QString.
// fromStdString reads the bytes as UTF-8.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The frame, title bar and borders included, is measured against the area left free by panels.
// Sizes may be off by 40 pixels and the centre by 20, which leaves room for rounding and for the
// window manager. On a free area of 1200 by 900, the frame should be about 800 by 600.
TEST_F(WindowTest, FirstStartTakesTwoThirdsOfTheScreenCentred) {
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_NEAR(frame.width(), screen.width() * 2 / 3, 40);
    EXPECT_NEAR(frame.height(), screen.height() * 2 / 3, 40);
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 20);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 20);
}

TEST_F(WindowTest, SizePositionAndSplittersAreRememberedBetweenRuns) {
    window.setGeometry(40, 50, 700, 460);
    auto* listSplitter = window.findChild<QSplitter*>("Splitter1");
    auto* boxSplitter = window.findChild<QSplitter*>("Splitter2");
    listSplitter->setSizes({250, 449});
    boxSplitter->setSizes({150, 200});
    // A splitter may adjust the sizes it is asked for, so the events are handled first and the
    // sizes then read back. The second window is compared with what this one really had, not with
    // the numbers passed in.
    QApplication::processEvents();
    const QList<int> listSizes = listSplitter->sizes();
    const QList<int> boxSizes = boxSplitter->sizes();
    const QRect geometry = window.geometry();
    // Nothing is open, so closing needs no answer. This window still exists while the next one is
    // built, so its layout must be stored by closing, not by its destructor.
    ASSERT_TRUE(window.close());

    TForm1 next;
    next.show();
    // Geometry and splitter sizes are final only once the window system has shown the window;
    // comparing earlier could read sizes from before the layout ran.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.geometry(), geometry);
    EXPECT_EQ(next.findChild<QSplitter*>("Splitter1")->sizes(), listSizes);
    EXPECT_EQ(next.findChild<QSplitter*>("Splitter2")->sizes(), boxSizes);
}

TEST_F(WindowTest, IconComesFromTheProgramsResources) {
    // A path starting with ":/" is looked up in the resources built into the program, so the check
    // does not depend on the directory the test runs in.
    EXPECT_TRUE(QFile::exists(":/icons/lexorin-16.png"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

TEST_F(WindowTest, GuideShowsFromItsFirstLine) {
    QScrollBar* scroll = sourceBox()->verticalScrollBar();
    // Without a scroll range the value would be 0 wherever the text had been left, and the next
    // check would pass for nothing.
    ASSERT_GT(scroll->maximum(), 0) << "the guide fits: nothing to test";
    EXPECT_EQ(scroll->value(), 0);
    // The cursor matters as well as the scroll bar: with the cursor at the end, the box could jump
    // down as soon as it brings the cursor into view.
    EXPECT_EQ(sourceBox()->textCursor().position(), 0);
}

TEST_F(WindowTest, CommandsHaveShortcutsAndToolButtonsTooltips) {
    // Captions are compared with their "&" marks, so a lost or moved menu letter fails too. An
    // empty QKeySequence means the command must have no shortcut.
    const struct {
        const char* action;
        QString caption;
        QKeySequence shortcut;
    } actions[] = {
        {"Open2", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveRussianText1", "Save Russian &Text", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Save1", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAs1", "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Close1", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"Guide1", "&Guide", QKeySequence(Qt::Key_F1)},
        {"Help2", "Help[Russian]", QKeySequence()},
    };
    for (const auto& a : actions) {
        auto* action = window.findChild<QAction*>(a.action);
        ASSERT_NE(action, nullptr) << a.action;
        EXPECT_EQ(action->text(), a.caption);
        EXPECT_EQ(action->shortcut(), a.shortcut) << a.action;
    }
    EXPECT_EQ(window.findChild<QToolButton*>("ToolButton1")->toolTip(), "Open (Ctrl+O)");
    EXPECT_EQ(window.findChild<QToolButton*>("ToolButton2")->toolTip(), "Save (Ctrl+S)");
}

TEST_F(WindowTest, ShortcutsRunTheirCommandsFromTheTranslationBox) {
    const fs::path path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);

    // Ctrl+R: Save Russian Text, with the translation still being typed.
    typeTranslation(0, QStringLiteral(u"Играть"));
    // No Tab comes first, so the text is still only in the box when the command starts.
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(readText(dir / "Menu.rus"), "[data]\r\n0=" + utf8ToAnsi("Играть") + "\r\n1=\r\n");
    EXPECT_FALSE(window.session().modified());

    // F1: the guide in the interface's language in the upper box; Help[Russian] keeps its own.
    press(Qt::Key_F1);
    // The box joins its lines with '\n', so splitting there gives back the list it was filled
    // from.
    EXPECT_EQ(sourceBox()->toPlainText().split('\n'), TForm1::interfaceGuideLines());
    EXPECT_EQ(TForm1::interfaceGuideLines().first(), "  Lexorin: a short guide");
    window.findChild<QAction*>("Help2")->trigger();
    EXPECT_EQ(sourceBox()->toPlainText().split('\n'), TForm1::guideLines());

    // Ctrl+Shift+S: Save As.
    dialogs.replies = {Reply::chooseFile(qs(dir / "Copy.class"))};
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The list of shown dialogs is not cleared in this test, so a count of one also proves that
    // Ctrl+R, F1 and Help2 asked nothing.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].objectName, "sd1");
    // The line without a translation is written with its original, "Quit".
    EXPECT_EQ(classTexts(dir / "Copy.class"), (std::vector<std::string>{"Играть", "Quit"}));

    // Ctrl+W: Close.
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.session().opened());
    EXPECT_EQ(shownTitle(), "Lexorin");
}

// Cancel in the open dialog keeps the class open as it was, after the question about its
// unsaved translations was answered either way.
TEST_F(WindowTest, CancelInTheOpenDialogKeepsTheClass) {
    const fs::path path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);
    typeTranslation(1, QStringLiteral(u"Выход"));
    press(Qt::Key_Tab);

    // No goes first: Menu.rus must not exist after it, and a file left by an earlier Yes would
    // spoil that check.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        clickLine(1);
        dialogs.shown.clear();
        // Replies are used in order: the first answers the question, the second cancels the open
        // dialog that follows.
        dialogs.replies = {Reply::click(answer), Reply::cancelFile()};

        press(Qt::Key_O, Qt::ControlModifier);

        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[0].text, "Save Russian Text?");
        EXPECT_EQ(dialogs.shown[1].objectName, "od1");
        EXPECT_TRUE(window.session().opened());
        EXPECT_TRUE(window.session().modified());
        EXPECT_EQ(window.session().fileName(), path.string());
        EXPECT_EQ(translation(1), "Выход");
        EXPECT_EQ(list()->model()->rowCount(), 2);
        EXPECT_TRUE(translationBox()->isEnabled());
        EXPECT_EQ(shownTitle(), "[" + qs(path) + "]* - Lexorin");
        EXPECT_EQ(fs::exists(dir / "Menu.rus"), answer == QMessageBox::Yes);
    }
    // The line is still selected and can be edited further.
    press(Qt::Key_Return);
    EXPECT_EQ(translationBox()->toPlainText(), QStringLiteral(u"Выход"));
}

TEST_F(WindowTest, CloseEmptiesBothBoxes) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    clickLine(0);
    ASSERT_EQ(sourceBox()->toPlainText(), "Play");
    // Nothing was changed, so no reply is queued. The count of one dialog further down also covers
    // this call.
    window.Close1Click();
    EXPECT_EQ(sourceBox()->toPlainText(), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");

    // Also with a translation still being typed, stored before the class closes.
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    typeTranslation(1, QStringLiteral(u"Выход"));
    // Only a stored translation makes the session ask, so this reply being needed shows that the
    // typed text was stored before closing.
    dialogs.replies = {Reply::click(QMessageBox::No)};
    press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(window.session().opened());
    EXPECT_EQ(sourceBox()->toPlainText(), "");
    EXPECT_EQ(translationBox()->toPlainText(), "");
}

}  // namespace
}  // namespace lexorin::test
