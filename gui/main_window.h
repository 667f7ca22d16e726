// The main window: the list of texts, the source and translation boxes, the menus and the tool
// bar. It binds Qt to the translation session and holds the string editor.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "translation/translation_session.h"

class QAction;
class QActionGroup;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;

namespace lexorin {

class ContextPane;
class MemoryUi;
class SpellChecker;
class SpellHighlighter;
class ReplaceBar;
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
    /// The program's icon, from its own resources: it shows without being installed.
    static QIcon programIcon();
    /// Where the window keeps its size, position and splitters between runs.
    static constexpr const char* kSettingsOrganization = "Lexorin";
    static constexpr const char* kSettingsApplication = "Lexorin";

    using QMainWindow::setWindowTitle;

    /// The files opened last, the latest first (at most kMaxRecentFiles), from the settings.
    static QStringList recentFiles();
    static constexpr int kMaxRecentFiles = 10;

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
    Answer askYesNoCancel(const std::string& text, const std::string& caption) override;
    void showMessageBox(const std::string& text, const std::string& caption,
                        MessageIcon icon) override;
    std::optional<std::string> chooseOpenFile() override;
    std::optional<std::string> chooseSaveFile(FileKind kind) override;
    std::optional<std::string> choosePoFile(PoDirection direction,
                                            const std::string& suggested) override;
    void showPoSummary(const std::string& summary, const std::string& details) override;
    void setWindowTitle(const std::string& title) override;
    void setEditingEnabled(bool enabled) override;
    void repaintList() override;
    void showStatus(const std::string& text) override;
    void selectLine(size_t position) override;

  private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createComponents();
    /// The filter field and its toggle, above the list.
    QWidget* createFilterBar();
    void createStatusBar();
    /// The dictionaries for the translation box and the Edit menu's choice among them.
    void createSpelling();
    /// Spells the translation box in `language` (one of the installed dictionaries), or not at
    /// all when it is empty; the choice is kept for the next start.
    void setSpellLanguage(const QString& language);
    /// Underlines the box once the dictionary being read is there, or says it could not be read.
    void spellingReadyCheck();
    /// The translation box's context menu: for a misspelled word, its suggestions and "Add to
    /// Dictionary" before the usual editing commands.
    void showTranslationMenu(const QPoint& position);
    /// Where the user's own words are kept: beside the window's settings.
    static QString personalWordsPath();
    /// The size, position and splitters of the last run; about two thirds of the screen,
    /// centred, at the first.
    void restoreWindowState();
    void saveWindowState() const;

    void FormShow();
    bool FormCloseQuery();
    void ListBox1KeyPress(int key);

    /// Runs a handler so that no exception leaves it: the error display shows what it throws.
    void guarded(const std::function<void()>& handler);
    /// Runs a session command: stores the pending translation first, then the command, then
    /// brings the list up to date with the session.
    void runCommand(const std::function<void()>& command);
    /// What leaving Memo2 would store, stored now when the focus is still in Memo2.
    /// Stores the text typed into the translation box as leaving it would; true when it did.
    bool storePendingTranslation();

    /// Shows the session's state around the list: unsaved changes in the title, the status
    /// bar, and whether the translation box takes typing. Costs the same for any list length.
    void showSessionState();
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

    /// The class column as wide as its longest name, up to a third of the list (or as the user
    /// made it); Original and Translation share the rest as the user last divided it.
    void fitColumns();
    /// A column resized by the user: the new division is kept.
    void columnResized(int column, int newWidth);
    /// The widest class name of the open archive, with the cell's margins.
    void measureClassColumn();
    /// Room for the widest "N of M shown" of the open file, so that the bar keeps its size
    /// whether or not the count shows.
    void reserveShownCount();

    /// Filters the list by the field and the toggle, keeping the selected line in view.
    void applyFilter();
    /// Selects the line shown at `row` (of the filtered list) and brings it into view.
    void selectRow(int row);
    /// Moves `step` rows from the current one, wrapping; a note when nothing is shown.
    void stepShownLine(int step);
    /// Moves to the next (`step` 1) or previous (-1) line shown with a finding, wrapping.
    void stepFinding(int step);
    /// Return or Down in the filter field: the focus goes to the list, on the line F3 chose
    /// since the filter last changed, else the first line shown.
    void leaveFilterForList();
    /// Undo (`undo`) or redo of the session, then the first line it changed selected.
    void undoOrRedo(bool undo);
    /// Escape in the translation box: it holds again what it held when it was entered (one edit
    /// of the box, so its own Ctrl+Z brings the typing back).
    void restoreTranslationBox();
    /// A short note for the user in the status bar, until the selection changes.
    void showNote(const QString& note);

    /// The selected line's position in the session's list (the side file's key), or -1.
    int selectedLine() const;
    void setBoxes(const std::string& source, const std::string& translation);
    std::string translationBoxText() const;
    /// What the translation box holds for its line: the typed text while edited, else the
    /// line's stored translation.
    std::string currentTranslation(size_t position) const;
    /// The open dialog, or the save dialog for a file of `kind` when `save`.
    std::optional<std::string> chooseFile(bool save, FileKind kind);
    /// Puts the open file first in the recent files and its folder as the one to open from.
    void rememberOpenFile();
    void updateRecentFilesMenu();
    /// The one local file a drag carries, or an empty text.
    static QString droppedFile(const QMimeData* data);
    /// Drags over the boxes and the filter field: a file is the window's, not a text for them.
    bool filterFileDrop(QEvent* event);

    TranslationSession session_{*this};
    StringListModel* model_ = nullptr;
    // What ListBox1 shows of model_: rows are the filter's, lines the model's.
    StringListFilter* filter_ = nullptr;
    // Set while a command runs: focus moves it causes (a box disabled) are not the user's exit.
    int commandDepth_ = 0;
    // What Memo2 was last filled with, in Windows-1251, until the user edits it.
    std::string shownTranslation_;
    // Set by F3 / Shift+F3 while the filter field has the focus, until the filter changes: Return
    // in the field then goes to that line.
    bool steppedInFilter_ = false;
    // The line that was selected when the filter hid it, or -1: clearing the filter selects it
    // again, so the place is not lost.
    int hiddenLine_ = -1;
    // The columns: Original's part of the room Class leaves, Class's width as the user set it
    // (0: by its content), and its content's width. Set while fitColumns resizes them itself.
    double originalShare_ = 0.5;
    int classColumnWidth_ = 0;
    int classContentWidth_ = 0;
    bool fittingColumns_ = false;
    // The recent files and the last folder as the settings hold them: written only on a change,
    // since opening the same file again must not cost a write of the settings.
    QStringList recentFiles_;
    QString lastFolder_;
    // A path to give the next open as the open dialog's answer.
    std::optional<std::string> pendingOpenPath_;

    QAction* Open2 = nullptr;
    QAction* SaveRussianText1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* ExportPo1 = nullptr;
    QAction* ImportPo1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Help2 = nullptr;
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
    QActionGroup* spellLanguages_ = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Replace1 = nullptr;
    ReplaceBar* replaceBar_ = nullptr;
    QAction* WriteEntryAsUtf81 = nullptr;
    QMenu* Open1 = nullptr;
    QMenu* RecentFiles1 = nullptr;
    QMenu* Edit1 = nullptr;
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
    MemoryUi* memory_ = nullptr;
    QLabel* lineStatus_ = nullptr;
    QLabel* lengthWarning_ = nullptr;
    QLabel* checkStatus_ = nullptr;
    QLabel* translatedCount_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QLabel* shownCount_ = nullptr;
    std::unique_ptr<SpellChecker> spelling_;
    SpellHighlighter* spellHighlighter_ = nullptr;
    /// Runs while a dictionary is being read.
    QTimer* spellWait_ = nullptr;
};

}  // namespace lexorin
