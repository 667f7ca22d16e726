// The main window: the list of texts, the source and translation boxes, the menus and the tool
// bar. It binds Qt to the translation session; each concern beside the commands has a small
// class of its own (see the constructor).
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/window_settings.h"
#include "translation/navigation.h"
#include "translation/translation_session.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;

namespace lexorin {

class ColumnFitting;
class ContextPane;
class FileDrop;
class FontPreview;
class GameFontsUi;
class GlossaryUi;
class MemoryUi;
class RecentFiles;
class ReplaceBar;
class ReviewControls;
class TakeTranslations;
class SessionDialogs;
class SpellingMenu;
class StringEditor;
class StringListFilter;
class StringListModel;

class TForm1 : public QMainWindow, public WindowOperations {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    const TranslationSession& session() const { return session_; }
    /// Opens `path` as if it had been chosen in the open dialog.
    void openFile(const QString& path);
    /// The keyboard shortcuts as the Help menu lists them: each key with what it does.
    QList<QPair<QString, QString>> shortcutList() const;
    /// The eleven lines of the guide that Help[Russian] shows.
    static QStringList guideLines();
    /// The guide that Help, Guide (F1) shows, in the interface's language.
    static QStringList interfaceGuideLines();
    /// The program's icon, from its own resources: it shows without being installed.
    static QIcon programIcon();
    /// Where the window keeps its size, position and splitters between runs.
    static constexpr const char* kSettingsOrganization = WindowSettings::kOrganization;
    static constexpr const char* kSettingsApplication = WindowSettings::kApplication;

    using QMainWindow::setWindowTitle;

    /// The files opened last, the latest first (at most kMaxRecentFiles), from the settings.
    static QStringList recentFiles();
    static constexpr int kMaxRecentFiles = WindowSettings::kMaxRecentFiles;

  public slots:
    // The session's commands, each first storing a translation still pending in Memo2.
    void Open2Click();
    void SaveRussianText1Click();
    void Save1Click();
    void SaveAs1Click();
    void Close1Click();
    void ExportPo1Click();
    void ImportPo1Click();
    void Exit1Click();
    /// Opens the recent file `index` (0 the latest) of the File menu.
    void openRecentFile(int index);
    void Help2Click();
    /// The guide in the interface's language in the source box.
    void Guide1Click();
    /// Lists the keyboard shortcuts.
    void Shortcuts1Click();
    void About1Click();

    // The Edit menu: finding lines, moving on, reusing translations.
    /// Puts the focus in the filter field, its text selected.
    void Find1Click();
    /// The next / previous line the filter shows, wrapping.
    void FindNext1Click();
    void FindPrevious1Click();
    /// Stores the typed translation and goes to the next untranslated line shown, wrapping; the
    /// focus goes to the translation box.
    void NextUntranslated1Click();
    /// The selected line's original into the translation box, as the class holds it.
    void CopyOriginal1Click();
    /// The selected line's translation to every untranslated line with the same original.
    void ApplyToIdenticalTexts1Click();
    /// Chooses whether the selected line's text resource is written in UTF-8.
    void WriteEntryAsUtf81Click(bool checked);
    /// Empties the filter field and "Untranslated Only"; the current line stays selected and in
    /// view.
    void ClearFilter1Click();
    /// Checks every translation, counts the findings in the status bar, selects the first.
    void CheckTranslations1Click();
    /// The next / previous line shown whose translation fails a check, wrapping.
    void NextFinding1Click();
    void PreviousFinding1Click();
    /// Takes back the last change to the translations, or does it again; the line it changed is
    /// selected when the filter shows it.
    void Undo1Click();
    void Redo1Click();
    /// Shows the find-and-replace bar, the focus in its find field.
    void Replace1Click();
    /// The replace bar's Replace: the selected line's translation, then on to the next line shown
    /// whose translation holds the text. Replace All: every line shown; one step to undo.
    void ReplaceOnceClick();
    void ReplaceAllClick();

    // The string editor.
    void ListBox1Click();
    void ListBox1DblClick();
    void Memo2Exit();

  protected:
    void showEvent(QShowEvent* event) override;
    // A class, an archive or a .jad dropped on the window opens as if chosen in the open dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window operations the session asks for.
    Answer askYesNoCancel(const Problem& text, const Problem& caption) override;
    void showMessageBox(const Problem& text, const Problem& caption, MessageIcon icon) override;
    std::optional<std::string> chooseOpenFile() override;
    std::optional<std::string> chooseSaveFile(FileKind kind) override;
    std::optional<std::string> choosePoFile(PoDirection direction,
                                            const std::string& suggested) override;
    void showPoSummary(const Problem& summary, const std::vector<Problem>& details) override;
    void setWindowTitle(const std::string& title) override;
    void setEditingEnabled(bool enabled) override;
    void repaintList() override;
    void showStatus(const Problem& text) override;
    void selectLine(size_t position) override;

  private:
    // The parts of the window, in the order the constructor makes them.
    void createActions();
    void createMenus();
    void createToolBars();
    void createComponents();
    /// The filter field and its toggle, above the list.
    QWidget* createFilterBar();
    void createStatusBar();
    /// The classes that keep the other concerns, wired to the window.
    void createConcerns();
    /// The size, position and splitters of the last run; about two thirds of the screen,
    /// centred, at the first.
    void restoreWindowState();
    void saveWindowState();

    void FormShow();
    bool FormCloseQuery();
    void ListBox1KeyPress(int key);

    /// Runs a handler so that no exception leaves it: the error display shows what it throws.
    void guarded(const std::function<void()>& handler);
    /// Runs a session command: stores the pending translation first, then the command, then
    /// brings the list up to date with the session.
    void runCommand(const std::function<void()>& command);
    /// Stores the text typed into the translation box as leaving it would; true when it did.
    bool storePendingTranslation();

    /// Shows the session's state around the list: unsaved changes in the title, the status
    /// bar, and whether the translation box takes typing. Costs the same for any list length.
    void showSessionState();
    /// The one place that says which commands can run now, from the session and the line
    /// selected.
    void enableActions();
    void showTranslatedCount();
    /// The selected line's position and sizes, and the warning when its translation (the one
    /// being typed, if any) is much longer than the original or too long for a class.
    void showLineState();
    /// Makes sure a line is selected before the focus moves to the translation box: the current
    /// line, or the first, when none is. False when the list has no line.
    bool selectLineForEditing();
    /// Fills the boxes from the selected line (ListBox1Click's work).
    void showSelectedLine();
    /// Shows where the selected line's text is used in the context pane.
    void showContext();
    /// Selects line `position` (a neighbour clicked in the context pane), first clearing the
    /// filter when it hides the line; the focus goes to the list.
    void goToLine(int position);

    /// Room for the widest "N of M shown" of the open file, so that the bar keeps its size
    /// whether or not the count shows.
    void reserveShownCount();

    /// Filters the list by the field and the toggle, keeping the selected line in view.
    void applyFilter();
    /// Selects the line shown at `row` (of the filtered list) and brings it into view.
    void selectRow(int row);
    /// The row of the filtered list `direction` leads to from the selected line whose line is
    /// `sought`, wrapping round; -1 when none.
    int nextShownRow(Direction direction, const std::function<bool(size_t line)>& sought) const;
    /// Moves `step` rows from the current one, wrapping; a note when nothing is shown.
    void stepShownLine(Direction direction);
    /// Moves to the next or previous line shown with a finding, wrapping.
    void stepFinding(Direction direction);
    /// Return or Down in the filter field: the focus goes to the list, on the line F3 chose
    /// since the filter last changed, else the first line shown.
    void leaveFilterForList();
    /// Undo (`undo`) or redo of the session, then the first line it changed selected.
    void undoOrRedo(bool undo);
    /// A short note for the user in the status bar, until the selection changes.
    void showNote(const QString& note);

    /// The selected line's position in the session's list (the side file's key), or -1.
    int selectedLine() const;
    /// What the translation box holds for its line: the typed text while edited, else the
    /// line's stored translation.
    std::string currentTranslation(size_t position) const;
    /// Puts the open file first in the recent files and its folder as the one to open from.
    void rememberOpenFile();
    /// Opens a file of Open Recent; one gone since is dropped from the list once its open
    /// failed.
    void openRecentPath(QString path);
    /// After a file opened: the focus to the list, or back to the filter field or the replace bar
    /// when the user was there (`before`).
    void focusAfterOpen(QWidget* before);
    /// Opens a dropped file once the drop has ended.
    void openDroppedFile(const QString& path);

    TranslationSession session_{*this};
    // What the window keeps between runs: read once here, written as it changes.
    WindowSettings settings_;
    StringListModel* model_ = nullptr;
    // What ListBox1 shows of model_: rows are the filter's, lines the model's.
    StringListFilter* filter_ = nullptr;
    // Set by F3 / Shift+F3 while the filter field has the focus, until the filter changes: Return
    // in the field then goes to that line.
    bool steppedInFilter_ = false;
    // The line that was selected when the filter hid it, or -1: clearing the filter selects it
    // again, so the place is not lost.
    int hiddenLine_ = -1;
    // Set when the session opened a file, so that Open knows the open succeeded.
    bool openedFile_ = false;
    // Set while a PO export runs: its summary goes to the status bar.
    bool exportingPo_ = false;
    // The PO file last chosen, which the summary names.
    std::string chosenPo_;

    QAction* Open2 = nullptr;
    QAction* SaveRussianText1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* ExportPo1 = nullptr;
    QAction* ImportPo1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* Guide1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Shortcuts1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* FindPrevious1 = nullptr;
    QAction* UntranslatedOnly1 = nullptr;
    QAction* ClearFilter1 = nullptr;
    QAction* NextUntranslated1 = nullptr;
    QAction* CopyOriginal1 = nullptr;
    QAction* ApplyToIdenticalTexts1 = nullptr;
    QAction* CheckTranslations1 = nullptr;
    QAction* NextFinding1 = nullptr;
    QAction* PreviousFinding1 = nullptr;
    QMenu* SpellLanguage1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Replace1 = nullptr;
    ReplaceBar* replaceBar_ = nullptr;
    /// Needs Review, the filter's choice of it, and the note field.
    ReviewControls* review_ = nullptr;
    TakeTranslations* takeTranslations_ = nullptr;
    GameFontsUi* gameFonts_ = nullptr;
    QAction* WriteEntryAsUtf81 = nullptr;
    QAction* RefuseBrokenSaves1 = nullptr;
    QMenu* Open1 = nullptr;
    QMenu* RecentFiles1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* Settings1 = nullptr;
    QMenu* Help1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* ListPanel = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QToolButton* UntranslatedOnlyButton = nullptr;
    QTreeView* ListBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    ContextPane* contextPane_ = nullptr;
    /// The selected line drawn in the game's font, under the translation box.
    FontPreview* preview_ = nullptr;
    MemoryUi* memory_ = nullptr;
    GlossaryUi* glossary_ = nullptr;
    QLabel* lineStatus_ = nullptr;
    QLabel* lengthWarning_ = nullptr;
    QLabel* checkStatus_ = nullptr;
    QLabel* translatedCount_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QLabel* shownCount_ = nullptr;

    // The concerns beside the commands; they go before the widgets they work on.
    std::unique_ptr<RecentFiles> recentFiles_;
    std::unique_ptr<SessionDialogs> dialogs_;
    std::unique_ptr<StringEditor> editor_;
    std::unique_ptr<ColumnFitting> columns_;
    std::unique_ptr<FileDrop> fileDrop_;
    std::unique_ptr<SpellingMenu> spelling_;
};

}  // namespace lexorin
