// Opening a file as a translator does it many times a day: the focus is where typing goes
// after every way of opening, and an open that fails leaves nothing of the closed file behind.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>

#include "gui/context_pane.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/class_builder.h"

namespace lexorin::test {
namespace {

namespace fs = std::filesystem;

// Opens class files through the menu, a shortcut, a drop and direct calls, then checks where the
// focus is, what gets stored and what the panes and labels hold. OpeningTest supplies the class
// file and the simulated input. A reply must be put in dialogs.replies before the key that brings
// up its dialog, and dialogs.shown gathers what appeared, so tests clear it before counting again.
QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class OpeningTest : public WindowTest {
  protected:
    /// A class Menu whose paint() loads "Play" and "Quit", so the context pane has places.
    fs::path writeMenu(const std::string& name) {
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("Menu"));
        std::vector<uint8_t> code;
        // Each text is loaded by the JVM instruction ldc, opcode 0x12, followed by a one-byte
        // constant pool index. The cast therefore holds only while the pool index stays below 256,
        // as it does with these few constants.
        for (const char* text : {"Play", "Quit"})
            code.insert(code.end(), {0x12, static_cast<uint8_t>(b.string(text))});
        b.addMethod("paint", "()V", {b.code(code)});
        writeFile(dir / name, b.build());
        return dir / name;
    }
    QString label(const char* name) const { return window.findChild<QLabel*>(name)->text(); }
    ContextPane* pane() const { return window.findChild<ContextPane*>("ContextPane"); }
    // Gives -1 when nothing is selected, so a caller must check the row before turning it into an
    // unsigned index.
    int selectedRow() const {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    /// Presses `key` in the menu that is open and waits until the menus have closed, when
    /// `closes`.
    void pressInMenu(Qt::Key key, bool closes = false) {
        // Qt returns the innermost open popup, so once a submenu is open the key goes there. A
        // failed assertion leaves only this helper, and the calling test goes on.
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "no menu is open";
        QTest::keyClick(menu, key);
        if (closes) {
            ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        }
        QApplication::processEvents();
    }
    void dropFile(const fs::path& path) {
        // The data lives on the stack, which works because sendEvent returns only after the window
        // has handled the event. The enter event goes first, as in a real drag.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(qs(path))});
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        QApplication::processEvents();
    }
};

TEST_F(OpeningTest, TypingGoesIntoTheListAfterEveryWayOfOpening) {
    const fs::path menu = writeMenu("Menu.class");
    openClass(menu);  // now the first of Open Recent
    // Each entry only opens the file. The loop below closes the previous one first and makes the
    // same checks after every way.
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"File, Open Recent, the first",
         [&] {
             // Nothing has the focus once the list is disabled: the window takes the key.
             QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
             // R opens the recent files' submenu, and Return takes its first entry, which is the
             // file opened above.
             pressInMenu(Qt::Key_R);
             pressInMenu(Qt::Key_Return, true);
         }},
        {"Ctrl+O",
         [&] {
             dialogs.replies = {Reply::chooseFile(qs(menu))};
             QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
         }},
        {"a drop", [&] { dropFile(menu); }},
        {"the command line",
         [&] {
             // As the program opens the file it was started with.
             QTimer::singleShot(0, &window, [&] { window.openFile(qs(menu)); });
             // The timer of zero milliseconds fires only when events are processed, so the opening
             // happens here.
             QApplication::processEvents();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        list()->setFocus();
        press(Qt::Key_W, Qt::ControlModifier);
        // Without this check, a way of opening that did nothing could pass on the file still open
        // from before.
        ASSERT_FALSE(window.session().opened());
        w.open();
        QApplication::processEvents();
        ASSERT_TRUE(window.session().opened());
        EXPECT_EQ(QApplication::focusWidget(), list());

        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), translationBox());
        const int row = selectedRow();
        // The test does not assume which row Down selects. It must be a real one, because -1 would
        // become a huge index in the cast below.
        ASSERT_GE(row, 0);
        type(QStringLiteral(u"Слово"));
        press(Qt::Key_Tab);
        EXPECT_EQ(translation(static_cast<size_t>(row)), "Слово") << "the translation is stored";
        EXPECT_EQ(QApplication::focusWidget(), list());
        // Nothing to save: the next close asks nothing.
        dialogs.replies = {Reply::click(QMessageBox::No)};
        press(Qt::Key_W, Qt::ControlModifier);
        // Left-over replies could answer a dialog of the next round, so both lists are emptied
        // before the class is opened again for it.
        dialogs.replies.clear();
        dialogs.shown.clear();
        openClass(menu);
    }
}

TEST_F(OpeningTest, TheFilterFieldKeepsTheFocusWhenTheUserWasThere) {
    const fs::path menu = writeMenu("Menu.class");
    openClass(menu);
    auto* filter = window.findChild<QWidget*>("FilterEdit");
    filter->setFocus();
    // The direct call brings up no menu or file dialog that could take the focus from the field,
    // so only the opening itself is tested.
    window.openFile(qs(writeMenu("Other.class")));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), filter);
}

TEST_F(OpeningTest, AFailedOpenClearsEveryPaneAndNamesTheFileAndTheReason) {
    openClass(writeMenu("Menu.class"));
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_Tab);
    clickLine(0);
    // These checks make sure the panes and labels have something to lose; otherwise finding them
    // empty after the failure would prove nothing.
    ASSERT_FALSE(pane()->toPlainText().isEmpty());
    ASSERT_FALSE(label("TranslatedCount").isEmpty());
    window.findChild<QAction*>("SaveRussianText1")->trigger();
    ASSERT_FALSE(label("StatusNote").isEmpty()) << "what the save wrote";

    writeFile(dir / "bogus.class", std::string("just some text, no class\n"));
    struct Behind {
        int rows;
        QString source, translation, context, count, line, note;
    };
    std::vector<Behind> behind;
    // Runs while a box is on the screen and records what the window shows behind it, since
    // clearing the panes only after the box is closed would be too late.
    dialogs.whenShown = [&](const ShownDialog&) {
        behind.push_back({list()->model()->rowCount(), sourceBox()->toPlainText(),
                          translationBox()->toPlainText(), pane()->toPlainText(),
                          label("TranslatedCount"), label("LineStatus"), label("StatusNote")});
    };
    dialogs.replies = {Reply::chooseFile(qs(dir / "bogus.class"))};
    press(Qt::Key_O, Qt::ControlModifier);
    // The callback refers to a local vector, and the box shown for the empty class further down
    // must not add to it.
    dialogs.whenShown = nullptr;

    // The described messages, the model's first; the second names the file and the reason.
    EXPECT_EQ(modelMessages.messages, std::vector<Message>{modelMessage("Not a Class File!")});
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "Error while open file");
    EXPECT_EQ(dialogs.shown[1].detailedText,
              "File: " + qs(dir / "bogus.class") + "\nReason: Not a Class File!");
    ASSERT_EQ(behind.size(), 1u);
    // The same checks run on two states: the one recorded behind the box and the one after it was
    // closed.
    for (const Behind& b :
         {behind[0], Behind{list()->model()->rowCount(), sourceBox()->toPlainText(),
                            translationBox()->toPlainText(), pane()->toPlainText(),
                            label("TranslatedCount"), label("LineStatus"), label("StatusNote")}}) {
        EXPECT_EQ(b.rows, 0);
        EXPECT_EQ(b.source, "");
        EXPECT_EQ(b.translation, "");
        EXPECT_EQ(b.context, "");
        EXPECT_EQ(b.count, "");
        EXPECT_EQ(b.line, "");
        EXPECT_EQ(b.note, "") << "no stale note of the closed file";
    }
    EXPECT_FALSE(window.session().opened());

    // A file without texts: its box names the file.
    writeFile(dir / "Empty.class", classWith({}));
    dialogs.shown.clear();
    window.openFile(qs(dir / "Empty.class"));
    // A direct call shows no file dialog, so the message is the only entry here, while after
    // Ctrl+O it was the second.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Where is no strings in file");
    EXPECT_EQ(dialogs.shown[0].detailedText, "File: " + qs(dir / "Empty.class"));
}

TEST_F(OpeningTest, OpeningAgainClearsWhatTheStatusBarSaidOfTheFile) {
    const fs::path menu = writeMenu("Menu.class");
    openClass(menu);
    typeTranslation(0, QStringLiteral(u"Играть"));
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(label("StatusNote").startsWith("Saved")) << label("StatusNote").toStdString();
    // Opening the very same path again counts as a new opening, so the note about the save must
    // go.
    openClass(menu);
    EXPECT_EQ(label("StatusNote"), "");
}

}  // namespace
}  // namespace lexorin::test
