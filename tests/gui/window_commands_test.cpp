// The window's commands: the guide at start, dialogs, the prompt on closing, the pending
// translation stored before every command, and the error display.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>

#include "platform/ansi_code_page.h"
#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Turns a test path into the form that dialogs and titles use; the bytes are read as UTF-8.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

TEST_F(WindowTest, StartShowsTheGuideWithEditingOff) {
    const QStringList guide = sourceBox()->toPlainText().split('\n');
    // Checked with ASSERT because first() and last() below must not be called on an empty list.
    ASSERT_EQ(guide.size(), 11);
    EXPECT_EQ(guide, TForm1::guideLines());
    EXPECT_TRUE(guide.first().startsWith(QStringLiteral(u"  <<Lexorin>> Краткое описание")));
    EXPECT_TRUE(guide.last().endsWith(QStringLiteral(" https://forum.lexorin.org")));

    EXPECT_EQ(shownTitle(), "Lexorin");
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_TRUE(list()->isEnabled());
    // Without an open class there is no line to store a translation in, so the box is off, while
    // the empty list stays enabled.
    EXPECT_FALSE(translationBox()->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowTest, OpenDialogTakesClassesAndArchivesSaveDialogAddsTheClassExtension) {
    const fs::path path = writeClass("Menu.class", {"Play"});
    // The reply must be queued before the key press, because the dialog is answered while the
    // command is still running.
    dialogs.replies = {Reply::chooseFile(qs(path))};
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // A copy rather than a reference, so it stays valid when the save dialog is added to the same
    // list.
    const ShownDialog open = dialogs.shown[0];
    EXPECT_EQ(open.objectName, "od1");
    EXPECT_TRUE(open.owned);
    EXPECT_EQ(open.acceptMode, QFileDialog::AcceptOpen);
    // AnyFile lets the dialog return a name that has no file behind it, so a missing file is left
    // for the opening code to deal with.
    EXPECT_EQ(open.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(open.nameFilters,
              (QStringList{"Classes and archives (*.class *.jar *.jad)", "Class files (*.class)",
                           "Java archives (*.jar)", "Game descriptors (*.jad)"}));
    ASSERT_TRUE(window.session().opened());
    EXPECT_EQ(shownTitle(), "[" + qs(path) + "] - Lexorin");

    // A name typed without an extension gets ".class", beside the open class.
    dialogs.replies = {Reply::chooseFile("Copy")};
    // The reply is the bare name "Copy". The suffix and the directory of the suggested file turn
    // it into Copy.class beside Menu.class, which the checks on the file name and its contents
    // confirm.
    window.findChild<QAction*>("SaveAs1")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const ShownDialog save = dialogs.shown[1];
    EXPECT_EQ(save.objectName, "sd1");
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(save.nameFilters, QStringList{"Class files (*.class)"});
    EXPECT_EQ(save.defaultSuffix, "class");
    // The dialog itself asks nothing when the chosen file exists already.
    EXPECT_FALSE(save.confirmOverwrite);
    EXPECT_EQ(save.suggestedFile, qs(path)) << "the current name, to keep or change";
    // After Save As the session works on the copy, so a later Save goes there and not to
    // Menu.class.
    EXPECT_EQ(window.session().fileName(), (dir / "Copy.class").string());
    EXPECT_EQ(classTexts(dir / "Copy.class"), std::vector<std::string>{"Play"});
}

TEST_F(WindowTest, FileNameGivenAtStartOpensLikeTheOpenDialog) {
    writeClass("Menu.class", {"Play"});
    const QString previous = QDir::currentPath();
    QDir::setCurrent(qs(dir.path()));
    // The name is relative to the working directory, as on a command line. The session must hold
    // the full path: a relative one would point elsewhere as soon as the directory is changed back
    // below.
    window.openFile("Menu.class");
    // Restored before the checks, so that a failure here cannot leave other tests in the wrong
    // directory.
    QDir::setCurrent(previous);

    EXPECT_TRUE(window.session().opened());
    EXPECT_EQ(window.session().fileName(), (dir / "Menu.class").string());
    EXPECT_EQ(list()->model()->rowCount(), 1);
    EXPECT_TRUE(translationBox()->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowTest, ClosingWithChangesAsksAndHonoursCancel) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);

    // The Cancel button and the question's own close box must mean the same: the window stays, and
    // the translation is still there and still unsaved.
    for (const Reply& reply : {Reply::click(QMessageBox::Cancel), Reply::closeBox()}) {
        dialogs.replies = {reply};
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.session().opened());
        EXPECT_TRUE(window.session().modified());
        EXPECT_EQ(translation(0), "Играть");
    }
    // Two rounds with one question each; a second question in either round would make the count
    // larger.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const ShownDialog question = dialogs.shown[0];
    EXPECT_EQ(question.caption, "Save");
    EXPECT_EQ(question.text, "Save Russian Text?");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(question.owned);

    dialogs.replies = {Reply::click(QMessageBox::Yes)};
    // Yes writes the side file before the window goes, and the close then succeeds.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // The side file is in the ANSI code page with CRLF line ends. A line without a translation
    // keeps its number with nothing after the "=", as "1=" does here.
    EXPECT_EQ(readText(dir / "Menu.rus"), test::kSideHeader + std::string("[data]\r\n0=") +
                                              utf8ToAnsi("Играть") + "\r\n1=\r\n");
}

// Return enters the box and Tab leaves it, which stores the same empty translation again. That
// must not count as a change, or the window would ask about saving when nothing was edited.
TEST_F(WindowTest, ClosingWithoutChangesAsksNothing) {
    openClass(writeClass("Menu.class", {"Play"}));
    clickLine(0);
    press(Qt::Key_Return);
    press(Qt::Key_Tab);  // visited, not changed

    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Every command first stores a translation still being typed, as leaving the box would.
struct PendingCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Takes the window as an argument because the table of cases is built apart from any fixture;
    // each test passes in its own window.
    std::function<void(TForm1&)> command;
    /// The dialog the command shows first, answered as given.
    std::vector<Reply> replies;
    /// What the test checks afterwards.
    enum class Outcome { ClassSaved, CopySaved, SideFileSaved, AskedAndKeptOpen } outcome;
};

// GoogleTest finds this by the argument's namespace and uses it in its messages. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const PendingCase& c, std::ostream* out) {
    *out << c.name;
}

// WindowTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second testing::Test base.
class PendingTranslationTest : public WindowTest,
                               public ::testing::WithParamInterface<PendingCase> {};

// Runs the action as its menu item would, but without opening a menu or moving the focus. The box
// is not left on the way, so only the command itself can store the text.
void trigger(TForm1& window, const char* action) {
    window.findChild<QAction*>(action)->trigger();
}

TEST_P(PendingTranslationTest, IsStoredBeforeTheCommandRuns) {
    const PendingCase& c = GetParam();
    const fs::path path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);
    typeTranslation(1, QStringLiteral(u"Выход"));
    // The precondition of the whole test: with the focus still in the box, nothing has stored the
    // typed text yet.
    ASSERT_EQ(QApplication::focusWidget(), translationBox());
    // Copied from the case, which is const; each dialog shown then takes its reply out of the
    // copy, and none may be left over.
    dialogs.replies.assign(c.replies.begin(), c.replies.end());

    c.command(window);

    EXPECT_TRUE(dialogs.replies.empty()) << "a dialog was not shown";
    switch (c.outcome) {
        case PendingCase::Outcome::ClassSaved:
            EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Play", "Выход"}));
            EXPECT_FALSE(window.session().modified());
            break;
        case PendingCase::Outcome::CopySaved:
            // The reply "Copy.class" has no directory, so the copy lands beside the open class.
            EXPECT_EQ(classTexts(dir / "Copy.class"), (std::vector<std::string>{"Play", "Выход"}));
            EXPECT_FALSE(window.session().modified());
            break;
        case PendingCase::Outcome::SideFileSaved:
            EXPECT_EQ(readText(dir / "Menu.rus"),
                      test::kSideHeader + "[data]\r\n0=\r\n1=" + utf8ToAnsi("Выход") + "\r\n");
            EXPECT_FALSE(window.session().modified());
            break;
        case PendingCase::Outcome::AskedAndKeptOpen:
            ASSERT_FALSE(dialogs.shown.empty());
            // The typed text is the only change, so the question appears only if it was stored
            // first. With the text still pending, the session would count as unchanged and would
            // close without asking.
            EXPECT_EQ(dialogs.shown[0].text, "Save Russian Text?");
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.session().opened());
            EXPECT_TRUE(window.session().modified());
            EXPECT_EQ(translation(1), "Выход");
            break;
    }
    // The box keeps the focus and shows the line again, so leaving it afterwards stores what
    // the line already holds and changes nothing.
    EXPECT_EQ(translationBox()->toPlainText().toStdString(), translation(1));
    // Taken before the box is left, to show that leaving it changes neither value. After Ctrl+S,
    // for example, modified is false, and storing the same text again must not turn it back on.
    const std::string stored = translation(1);
    const bool modified = window.session().modified();
    window.activateWindow();  // as when a dialog closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The reason tells the box that the focus came back with the window and not by a click or Tab,
    // so it should not be treated as entering a new line.
    translationBox()->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), translationBox());
    QTest::keyClick(translationBox(), Qt::Key_Tab);
    EXPECT_EQ(translation(1), stored);
    EXPECT_EQ(window.session().modified(), modified);
}

// Shared by the cases that would close the class. Cancel stops the command, so the class is still
// open for the checks.
const Reply kCancel = Reply::click(QMessageBox::Cancel);

// Each case becomes a test of its own, such as
// Commands/PendingTranslationTest.IsStoredBeforeTheCommandRuns/CtrlS. Save and Open are tried both
// by key and by button, since a click reaches the command without passing through the box.
INSTANTIATE_TEST_SUITE_P(
    Commands, PendingTranslationTest,
    ::testing::Values(PendingCase{"CtrlS",
                                  [](TForm1&) {
                                      // Sent to the widget with the focus, as a real key would be,
                                      // so the test also fails if the box swallows the shortcut.
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                                                      Qt::ControlModifier);
                                  },
                                  {},
                                  PendingCase::Outcome::ClassSaved},
                      PendingCase{"SaveButton",
                                  [](TForm1& w) {
                                      // By default a tool button does not take the focus when
                                      // clicked, so the click does not make the box store its
                                      // text.
                                      QTest::mouseClick(w.findChild<QToolButton*>("ToolButton2"),
                                                        Qt::LeftButton);
                                  },
                                  {},
                                  PendingCase::Outcome::ClassSaved},
                      PendingCase{"SaveAs",
                                  [](TForm1& w) { trigger(w, "SaveAs1"); },
                                  {Reply::chooseFile("Copy.class")},
                                  PendingCase::Outcome::CopySaved},
                      PendingCase{"SaveRussianText",
                                  [](TForm1& w) { trigger(w, "SaveRussianText1"); },
                                  {},
                                  PendingCase::Outcome::SideFileSaved},
                      PendingCase{"Close",
                                  [](TForm1& w) { trigger(w, "Close1"); },
                                  {kCancel},
                                  PendingCase::Outcome::AskedAndKeptOpen},
                      PendingCase{"CtrlO",
                                  [](TForm1&) {
                                      // One reply is enough: Cancel at the question ends the
                                      // command before the open dialog is reached.
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_O,
                                                      Qt::ControlModifier);
                                  },
                                  {kCancel},
                                  PendingCase::Outcome::AskedAndKeptOpen},
                      PendingCase{"OpenButton",
                                  [](TForm1& w) {
                                      QTest::mouseClick(w.findChild<QToolButton*>("ToolButton1"),
                                                        Qt::LeftButton);
                                  },
                                  {kCancel},
                                  PendingCase::Outcome::AskedAndKeptOpen},
                      PendingCase{"Exit",
                                  [](TForm1& w) { trigger(w, "Exit1"); },
                                  {kCancel},
                                  PendingCase::Outcome::AskedAndKeptOpen},
                      PendingCase{"WindowClose",
                                  [](TForm1& w) { w.close(); },
                                  {kCancel},
                                  PendingCase::Outcome::AskedAndKeptOpen}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return info.param.name; });

TEST_F(WindowTest, ErrorDisplayShowsAnUncaughtErrorAndTheProgramGoesOn) {
    const fs::path path = writeClass("Menu.class", {"Play"});
    openClass(path);
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    // A directory of that name makes the write fail even for a user with full rights, which
    // removing write permission would not.
    fs::create_directory(dir / "Menu.rus");  // the side file cannot be written

    window.findChild<QAction*>("SaveRussianText1")->trigger();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ShownDialog error = dialogs.shown[0];
    EXPECT_EQ(error.caption, "Lexorin");
    // The full stop is added by the error display, as the message ends in a letter.
    EXPECT_EQ(error.text, "Unable to write to " + qs(dir / "Menu.rus") + ": Is a directory.");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    EXPECT_TRUE(window.session().modified());

    // The same error from the Yes of the closing prompt keeps the window and the class open.
    dialogs.replies = {Reply::click(QMessageBox::Yes)};
    EXPECT_FALSE(window.close());
    // The first error, then the question and the error that its Yes led to: three in all.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].caption, "Lexorin");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.session().opened());

    // The program goes on: Save first writes the side file, which keeps the English; it cannot,
    // so the class is not written either and the translation still counts as unsaved.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(classTexts(path), std::vector<std::string>{"Play"});
    ASSERT_EQ(dialogs.shown.size(), 4u);
    // No full stop this time, so the text does not come through errorDisplayText, which would have
    // added one after the final "y".
    EXPECT_EQ(dialogs.shown[3].text,
              "Unable to write to " + qs(dir / "Menu.rus") + ": Is a directory");
    EXPECT_TRUE(window.session().modified());
    // Works because the directory is empty. The same key press then succeeds, which shows that the
    // failed save left nothing behind that blocks a new try.
    fs::remove(dir / "Menu.rus");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(classTexts(path), std::vector<std::string>{"Играть"});
    EXPECT_FALSE(window.session().modified());
}

TEST(ErrorDisplayTest, AddsAFullStopAfterACharacterAboveIt) {
    // The last byte is compared with '.', which is 0x2E, and a full stop is added only if it is
    // greater. '/' is 0x2F, just above, so it gets one; '!' (0x21) and ')' (0x29) are below and do
    // not. The Russian word ends in byte 0xB0, which as a signed char would be negative and get
    // none. An empty text has no last byte and stays empty.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Unable to write to /tmp/a.rus", "Unable to write to /tmp/a.rus."},
        {"Done.", "Done."},
        {"Why?", "Why?."},  // '?' is above '.'
        {"Stop!", "Stop!"},
        {"(1)", "(1)"},
        {"path/", "path/."},
        {"Ошибка", "Ошибка."},  // bytes of UTF-8 count unsigned
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorDisplayText(c.text), c.shown) << c.text;
}

TEST_F(WindowTest, ModelMessagesHaveNoOwnerAndWindowMessagesHaveTheWindow) {
    GuiMessageService service;
    // Puts the service that shows real message boxes in place for this test. It is declared after
    // the service, so it is destroyed first and nothing is left pointing at a service that is
    // gone.
    ScopedMessageService scope(service);
    writeFile(dir / "Broken.class", std::string("not a class"));
    dialogs.replies = {Reply::chooseFile(qs(dir / "Broken.class"))};

    window.Open2Click();

    // The open dialog, then the model's own message, then the window's: one bad file gives two
    // messages, in this order.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    const ShownDialog model = dialogs.shown[1];
    EXPECT_EQ(model.caption, "Error");
    EXPECT_EQ(model.text, "Not a Class File!");
    EXPECT_EQ(model.icon, QMessageBox::NoIcon);
    EXPECT_EQ(model.buttons, QMessageBox::Ok);
    // The model knows of no window, so its message has no parent and no icon. The message after it
    // comes from the window and has both.
    EXPECT_FALSE(model.owned);
    const ShownDialog session = dialogs.shown[2];
    EXPECT_EQ(session.caption, "Error");
    EXPECT_EQ(session.text, "Error while open file");
    EXPECT_EQ(session.icon, QMessageBox::Critical);
    EXPECT_TRUE(session.owned);
    // A failed open must not leave a half-opened session behind.
    EXPECT_FALSE(window.session().opened());
}

}  // namespace
}  // namespace lexorin::test
