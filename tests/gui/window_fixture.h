// A shown main window with answered dialogs, real class files and helpers to drive it.
#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

class QLabel;
class QPlainTextEdit;
class QTreeView;

/// QStrings in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace lexorin::test {

/// What a dialog looked like when it was run.
struct ShownDialog {
    QString objectName;
    bool owned = false;  // it has a parent window
    // Message boxes.
    QString caption;
    QString text;
    QString detailedText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // File dialogs.
    bool fileDialog = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmOverwrite = true;
    /// Where the dialog starts, and the file it suggests (none: empty).
    QString directory;
    QString suggestedFile;
    // Other dialogs: each row of their lists, its columns apart by tabs (their labels in text).
    QStringList rows;
};

/// How the next dialog is answered.
struct Reply {
    enum class Kind { Click, CloseBox, ChooseFile, CancelFile };
    Kind kind;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString file;

    static Reply click(QMessageBox::StandardButton button) { return {Kind::Click, button, {}}; }
    /// Closes the box by its window frame (or Escape) instead of a button.
    static Reply closeBox() { return {Kind::CloseBox, QMessageBox::NoButton, {}}; }
    static Reply chooseFile(QString file) { return {Kind::ChooseFile, {}, std::move(file)}; }
    static Reply cancelFile() { return {Kind::CancelFile, {}, {}}; }
};

/// Runs every dialog of the window: message boxes really run, answered by a queued reply (a box
/// with only OK is clicked when none is queued); file dialogs are answered without showing;
/// any other dialog is read (its labels, its list's rows) and accepted.
class FakeDialogs {
  public:
    FakeDialogs() : scope_([this](QDialog& dialog) { return run(dialog); }) {}

    std::deque<Reply> replies;
    std::vector<ShownDialog> shown;
    /// Runs as each dialog shows, to look at the window behind it.
    std::function<void(const ShownDialog&)> whenShown;

  private:
    int run(QDialog& dialog);

    ScopedDialogRunner scope_;
};

/// The texts of the string constants of the class at `path`, in UTF-8.
std::vector<std::string> classTexts(const std::filesystem::path& path);

/// Empties the window's settings (kept in the tests' own folder, see main.cpp), so every window
/// starts as at the first run.
struct ClearedSettings {
    ClearedSettings();
};

class WindowTest : public ::testing::Test {
  protected:
    WindowTest();
    ~WindowTest() override;

    /// Writes a class into the test's folder and returns its path.
    std::filesystem::path writeClass(const std::string& name,
                                     const std::vector<std::string>& texts);
    /// Opens a class that has texts, as the open dialog would.
    void openClass(const std::filesystem::path& path);

    QTreeView* list() const;
    QPlainTextEdit* sourceBox() const;
    QPlainTextEdit* translationBox() const;
    /// The status bar's parts: the selected line, the length warning, the count.
    QString lineStatus() const;
    QString lengthWarning() const;
    QString translatedCount() const;
    /// The caption as the window system shows it ("*" for unsaved changes).
    QString shownTitle() const;

    /// Clicks line `row` of the list.
    void clickLine(int row);
    /// Types `text` into the widget that has the focus.
    void type(const QString& text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Makes the window active again, as a user's click would after a message box.
    void activate();
    /// Selects line `row` and types its translation, leaving the focus in the translation box.
    void typeTranslation(int row, const QString& text);
    /// Waits for the memory pane's lookup: its results come through the event loop.
    void waitForSuggestions();

    /// The translation of line `row`, in UTF-8.
    std::string translation(size_t row) const;
    /// The pixels of line `row` (of its `column`) as drawn now.
    QImage drawnLine(int row, int column = 0) const;

    TempDir dir;
    RecordingMessageService modelMessages;
    FakeDialogs dialogs;
    ClearedSettings clearedSettings;
    TForm1 window;
};

/// Whether some pixel of `image` has exactly `colour`.
bool hasPixel(const QImage& image, const QColor& colour);
/// Whether some pixel of `image` is `colour` seen through a light wash such as the style's
/// focus frame: each channel within `tolerance`.
bool hasPixelNear(const QImage& image, const QColor& colour, int tolerance);

}  // namespace lexorin::test
