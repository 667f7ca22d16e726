// The main window: the list of texts, the source and translation boxes, the menus and the tool
// bar. It binds Qt to the translation session and holds the string editor.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "translation/translation_session.h"

class QAction;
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

class ContextPane;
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
    /// The eleven lines of the guide that Help[Russian] shows.
    static QStringList guideLines();
    /// The program's icon, from its own resources: it shows without being installed.
    static QIcon programIcon();
    /// Where the window keeps its size, position and splitters between runs.
    static constexpr const char* kSettingsOrganization = "Lexorin";
    static constexpr const char* kSettingsApplication = "Lexorin";

    using QMainWindow::setWindowTitle;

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
    void Help2Click();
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
    /// Empties the filter field and shows every line.
    void ClearFilter1Click();

    // The string editor.
    void ListBox1Click();
    void ListBox1DblClick();
    void Memo2Exit();

  protected:
    void showEvent(QShowEvent* event) override;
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

  private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createComponents();
    /// The filter field and its toggle, above the list.
    QWidget* createFilterBar();
    void createStatusBar();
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

    /// Filters the list by the field and the toggle, keeping the selected line in view.
    void applyFilter();
    /// Selects the line shown at `row` (of the filtered list) and brings it into view.
    void selectRow(int row);
    /// Moves `step` rows from the current one, wrapping; a note when nothing is shown.
    void stepShownLine(int step);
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

    TranslationSession session_{*this};
    StringListModel* model_ = nullptr;
    // What ListBox1 shows of model_: rows are the filter's, lines the model's.
    StringListFilter* filter_ = nullptr;
    // Set while a command runs: focus moves it causes (a box disabled) are not the user's exit.
    int commandDepth_ = 0;
    // What Memo2 was last filled with, in Windows-1251, until the user edits it.
    std::string shownTranslation_;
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
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* FindPrevious1 = nullptr;
    QAction* UntranslatedOnly1 = nullptr;
    QAction* ClearFilter1 = nullptr;
    QAction* NextUntranslated1 = nullptr;
    QAction* CopyOriginal1 = nullptr;
    QAction* ApplyToIdenticalTexts1 = nullptr;
    QAction* WriteEntryAsUtf81 = nullptr;
    QMenu* Open1 = nullptr;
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
    QLabel* lineStatus_ = nullptr;
    QLabel* lengthWarning_ = nullptr;
    QLabel* translatedCount_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QLabel* shownCount_ = nullptr;
};

}  // namespace lexorin
