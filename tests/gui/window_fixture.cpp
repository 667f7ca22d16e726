/*
 * Drives a real main window for the GUI tests: lines are clicked, keys sent and labels read
 * through the widgets, which are found by object name. Each dialog handed to FakeDialogs::run is
 * first recorded in `shown`, and then message boxes and file dialogs are answered from the front
 * of `replies`. A test therefore queues its replies before the action that opens the dialogs, in
 * the order they will come. Keys go to whichever widget has the focus, so the window has to be
 * active before anything is typed.
 */
#include "tests/gui/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdlib>

#include "classfile/class_file.h"
#include "gui/memory_ui.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"

namespace lexorin::test {

QApplication& application() {
    // The cast is unchecked, so the program must have made a QApplication before the first call;
    // until then instance() is null.
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

int FakeDialogs::run(QDialog& dialog) {
    ShownDialog seen;
    seen.objectName = dialog.objectName();
    seen.owned = dialog.parentWidget() != nullptr;
    seen.caption = dialog.windowTitle();

    // A file dialog is never executed. Its setup is read, and the reply's file is selected in it
    // so that the caller finds that file there after Accepted.
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        seen.fileDialog = true;
        seen.acceptMode = files->acceptMode();
        seen.fileMode = files->fileMode();
        seen.nameFilters = files->nameFilters();
        seen.defaultSuffix = files->defaultSuffix();
        // Qt's option is the negative one, hence the inversion.
        seen.confirmOverwrite = !files->testOption(QFileDialog::DontConfirmOverwrite);
        seen.directory = files->directory().absolutePath();
        const QStringList suggested = files->selectedFiles();
        // selectedFiles() may name a folder when no file was suggested, so only an existing
        // regular file counts. A suggested name that is not on disk yet leaves suggestedFile
        // empty.
        if (!suggested.isEmpty() && QFileInfo(suggested.first()).isFile())
            seen.suggestedFile = suggested.first();
        shown.push_back(seen);
        // A reply meant for a message box stays in the queue here: the test fails and the dialog
        // is cancelled, but the next box still gets its answer.
        if (replies.empty() || (replies.front().kind != Reply::Kind::ChooseFile &&
                                replies.front().kind != Reply::Kind::CancelFile)) {
            ADD_FAILURE() << "unexpected file dialog " << seen.objectName.toStdString();
            return QDialog::Rejected;
        }
        Reply reply = replies.front();
        replies.pop_front();
        if (reply.kind == Reply::Kind::CancelFile)
            return QDialog::Rejected;
        files->selectFile(reply.file);
        return QDialog::Accepted;
    }

    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // Any other dialog takes no reply, so what is queued waits for the next message box or file
    // dialog. Only top-level rows of its trees are read.
    if (!box) {
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        seen.text = labels.join(u'\n');
        for (const QTreeWidget* tree : dialog.findChildren<QTreeWidget*>()) {
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                QStringList columns;
                for (int column = 0; column < tree->columnCount(); ++column)
                    columns << tree->topLevelItem(row)->text(column);
                seen.rows << columns.join(u'\t');
            }
        }
        shown.push_back(seen);
        if (whenShown)
            whenShown(seen);
        return QDialog::Accepted;
    }
    seen.text = box->text();
    seen.detailedText = box->detailedText();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    shown.push_back(seen);
    if (whenShown)
        whenShown(seen);

    // OK is the answer only while the queue is empty. A queued reply goes to the next box even if
    // that box has just OK: with click(No) queued, such a box finds no button to click and the
    // test fails.
    Reply reply = Reply::click(QMessageBox::Ok);
    if (!replies.empty()) {
        reply = replies.front();
        replies.pop_front();
    } else if (seen.buttons != QMessageBox::Ok) {
        ADD_FAILURE() << "no reply for the box " << seen.text.toStdString();
        reply = Reply::closeBox();
    }
    // The box runs its own loop as it does for the user, and the reply comes through it.
    QTimer::singleShot(0, box, [box, reply] {
        QAbstractButton* button =
            reply.kind == Reply::Kind::Click ? box->button(reply.button) : nullptr;
        if (reply.kind == Reply::Kind::Click && !button) {
            ADD_FAILURE() << "the box has no such button";
        }
        // After a missing button the box is closed rather than left without any answer.
        if (button) {
            button->click();
        } else {
            box->close();
        }
    });
    return box->exec();
}

// A null model gives an empty vector, the same result as a class from which no texts were
// collected.
std::vector<std::string> classTexts(const std::filesystem::path& path) {
    std::unique_ptr<ClassFile> model = load(path);
    if (!model)
        return {};
    StringList list;
    collectStrings(*model, list);
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.count(); ++i)
        texts.push_back(list.text(i));
    return texts;
}

// Runs before TForm1 is constructed, because the fixture declares clearedSettings ahead of window;
// in the other order the window could read old settings.
ClearedSettings::ClearedSettings() {
    QSettings(QString::fromLatin1(TForm1::kSettingsOrganization),
              QString::fromLatin1(TForm1::kSettingsApplication))
        .clear();
}

// The members are ready by now, with `dialogs` built before `window`. EXPECT is used because
// googletest's fatal ASSERT cannot return from a constructor.
WindowTest::WindowTest() {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Members go in reverse order of declaration, so the window is destroyed while the fake dialogs
// and the temporary folder still exist.
WindowTest::~WindowTest() = default;

std::filesystem::path WindowTest::writeClass(const std::string& name,
                                             const std::vector<std::string>& texts) {
    writeFile(dir / name, classWith(texts));
    return dir / name;
}

// A failed ASSERT returns from this helper only; the test that called it runs on.
void WindowTest::openClass(const std::filesystem::path& path) {
    window.openFile(QString::fromStdString(path.string()));
    ASSERT_TRUE(window.session().opened()) << path;
}

QTreeView* WindowTest::list() const {
    return window.findChild<QTreeView*>("ListBox1");
}

QPlainTextEdit* WindowTest::sourceBox() const {
    return window.findChild<QPlainTextEdit*>("Memo1");
}

QPlainTextEdit* WindowTest::translationBox() const {
    return window.findChild<QPlainTextEdit*>("Memo2");
}

QString WindowTest::lineStatus() const {
    return window.findChild<QLabel*>("LineStatus")->text();
}

QString WindowTest::lengthWarning() const {
    return window.findChild<QLabel*>("LengthWarning")->text();
}

QString WindowTest::translatedCount() const {
    return window.findChild<QLabel*>("TranslatedCount")->text();
}

// windowHandle() is null until the widget has a native window, which the constructor's show()
// provides.
QString WindowTest::shownTitle() const {
    return window.windowHandle()->title();
}

// visualRect() answers in viewport coordinates, so the click goes to the viewport and not to the
// view. Nothing is scrolled first: the row has to be in view already.
void WindowTest::clickLine(int row) {
    const QRect line = list()->visualRect(list()->model()->index(row, 0));
    ASSERT_TRUE(line.isValid()) << "no line " << row;
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
}

// The whole text travels in one key event. Text widgets insert the event's text, so Key_A is only
// a carrier and Cyrillic needs no key codes.
void WindowTest::type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, text, Qt::NoModifier);
}

void WindowTest::activate() {
    if (!window.isActiveWindow()) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
}

void WindowTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // A message box that has just closed may leave no window active, as a user would click one.
    activate();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
}

// Return on the clicked line is expected to move the focus to the translation box. Selecting all
// there makes the typed text replace the old translation instead of adding to it.
void WindowTest::typeTranslation(int row, const QString& text) {
    clickLine(row);
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), translationBox());
    translationBox()->selectAll();
    type(text);
}

std::string WindowTest::translation(size_t row) const {
    return window.session().items().record(row).translation;
}

QImage WindowTest::drawnLine(int row, int column) const {
    const QRect line = list()->visualRect(list()->model()->index(row, column));
    return list()->viewport()->grab(line).toImage();
}

// rgb() drops the alpha channel, so just red, green and blue are compared.
bool hasPixel(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// The bounds are inclusive: with a tolerance of 10, a red of 200 matches 190 to 210. All three
// channels must fit in the same pixel.
bool hasPixelNear(const QImage& image, const QColor& colour, int tolerance) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

// Pending events are handled in each round, since a blocked loop would never deliver the results.
// The 10,000 rounds sleep 100 µs each, so the wait lasts at least a second before the last check
// fails.
void WindowTest::waitForSuggestions() {
    const MemoryUi* memory = window.findChild<MemoryUi*>();
    ASSERT_NE(memory, nullptr);
    for (int waited = 0; memory->lookingUp() && waited < 10000; ++waited) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(100);
    }
    ASSERT_FALSE(memory->lookingUp());
}

}  // namespace lexorin::test
