/*
 * Builds the editor window and ties its widgets to the translation session: the list of lines on
 * the left, the original and translation boxes on the right, with menus, filter bar, replace bar
 * and status bar around them. Commands that act on the session go through runCommand, which stores
 * what is typed, runs the command and then redraws list, counts and action states; lighter
 * handlers use guarded and do the storing and redrawing they need themselves. A line has two
 * numbers, its position in the session and its row in the filtered list; filter_ converts between
 * them, and -1 means none. The boxes are emptied whenever their text is stored, so a path that
 * stores must also show the line again.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "gui/column_fitting.h"
#include "gui/context_pane.h"
#include "gui/dialogs.h"
#include "gui/disk_change_watch.h"
#include "gui/file_drop.h"
#include "gui/font_preview_ui.h"
#include "gui/game_fonts_ui.h"
#include "gui/glossary_ui.h"
#include "gui/memory_ui.h"
#include "gui/problem_texts.h"
#include "gui/recent_files.h"
#include "gui/replace_bar.h"
#include "gui/review_controls.h"
#include "gui/session_dialogs.h"
#include "gui/spelling_menu.h"
#include "gui/string_editor.h"
#include "gui/string_list_delegate.h"
#include "gui/string_list_filter.h"
#include "gui/string_list_model.h"
#include "gui/take_translations.h"
#include "gui/window_text.h"
#include "platform/error.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"

namespace lexorin {

namespace {

// Also the end that setWindowTitle looks for, as " - Lexorin", to find the place of the modified
// mark. A title that does not end so gets no mark.
const QString kTitle = QStringLiteral("Lexorin");
// Where Qt shows "*" while there are unsaved changes.
const QString kModifiedMark = QStringLiteral("[*]");

}  // namespace

// The order of these steps matters. The menus, the tool bar and the filter bar take their actions
// from createActions; createConcerns needs recentFiles_ and SpellLanguage1 from createMenus, the
// boxes from createComponents and the status labels from createStatusBar. MemoryUi and GlossaryUi
// come after all of these because they are handed the finished boxes, menus and filter.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    QMainWindow::setWindowTitle(kTitle);
    setWindowIcon(programIcon());

    // The commands, and where the user finds them.
    createActions();
    createMenus();
    createToolBars();
    // The list, the string editor's boxes, the context pane, the replace bar.
    createComponents();
    createStatusBar();
    // The concerns of their own: the session's dialogs, the translation box's focus protocol,
    // the columns' widths, dropped files, spelling.
    createConcerns();
    // The two parts refer to each other through hooks. MemoryUi is made first, so its pane hook
    // has to allow for glossary_ not being there yet and gives an empty text then; the glossary's
    // refresh hook can use memory_ without a test because it is made second.
    memory_ = new MemoryUi(
        *this, *this, session_, *Memo2, *filter_, *Edit1, *Settings1,
        {[this](const std::function<void()>& command) { runCommand(command); },
         [this](const QString& note) { showNote(note); }, [this] { return selectedLine(); },
         [this] { return glossary_ ? glossary_->paneHtml() : QString(); }});
    glossary_ = new GlossaryUi(
        *this, *this, session_, *Memo1, *Memo2, *Edit1,
        {[this](const std::function<void()>& command) { runCommand(command); },
         [this](const QString& note) { showNote(note); }, [this] { return selectedLine(); },
         [this] { memory_->showLine(selectedLine()); }});
    // The glossary lives in the memory's database: off and on with it.
    connect(memory_->useAction(), &QAction::triggered, glossary_,
            [this] { runCommand([this] { glossary_->reload(); }); });
    // Left to the end because showSessionState reads from nearly everything made above: the list's
    // selection, the boxes, the preview, the context pane and the status labels.
    restoreWindowState();
    showSessionState();
    setAcceptDrops(true);
    // Back from another program: the game or its side file may have changed on disk.
    new DiskChangeWatch(this, [this] {
        // runCommand does not return while a dialog of its command is open, so a modal widget can
        // mean that a command is still under way. The check is skipped then instead of starting a
        // second command inside the first.
        if (!QApplication::activeModalWidget())
            runCommand([this] { session_.checkDiskOnFocus(); });
    });
}

// Makes the helpers that work on finished widgets. They are held by smart pointers rather than as
// children of the window, so the destructor can end them while the widgets they use still exist.
void TForm1::createConcerns() {
    dialogs_ = std::make_unique<SessionDialogs>(this, session_, *recentFiles_);
    editor_ = std::make_unique<StringEditor>(Memo1, Memo2);
    connect(editor_.get(), &StringEditor::left, this, &TForm1::Memo2Exit);
    connect(editor_.get(), &StringEditor::entered, this,
            [this] { guarded([this] { showSelectedLine(); }); });
    connect(editor_.get(), &StringEditor::restored, this,
            [this] { guarded([this] { showLineState(); }); });
    columns_ = std::make_unique<ColumnFitting>(ListBox1, session_, settings_);
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] {
        columns_->fileChanged();
        reserveShownCount();
    });
    fileDrop_ = std::make_unique<FileDrop>(
        std::initializer_list<QObject*>{Memo1->viewport(), Memo2->viewport(), FilterEdit});
    connect(fileDrop_.get(), &FileDrop::dropped, this, &TForm1::openDroppedFile);
    // Setting the tick sends toggled only when the value changes. A new action is unticked, so a
    // stored false would send nothing; that is why the session is told the value directly on the
    // next line as well.
    RefuseBrokenSaves1->setChecked(settings_.values.refuseBrokenSaves);
    session_.setRefusesBrokenSaves(settings_.values.refuseBrokenSaves);
    spelling_ = std::make_unique<SpellingMenu>(SpellLanguage1, Memo2, settings_, this);
    connect(spelling_.get(), &SpellingMenu::note, this, &TForm1::showNote);
    spelling_->load();
}

// Child widgets are deleted by the base class's destructor, when the members of this class are
// already gone. An event filter or a connection still in place would then call into a
// half-destroyed window, so each one made to this window from the list, the boxes, the filter and
// their helpers is cut here first. A new connection from such a widget to a method of this class
// belongs in this list too.
TForm1::~TForm1() {
    // The widgets outlive this part of the window; their last events and signals must not
    // reach it.
    ListBox1->removeEventFilter(this);
    ListBox1->viewport()->removeEventFilter(this);
    FilterEdit->removeEventFilter(this);
    disconnect(ListBox1->selectionModel(), nullptr, this, nullptr);
    disconnect(ListBox1, nullptr, this, nullptr);
    disconnect(Memo2, nullptr, this, nullptr);
    disconnect(FilterEdit, nullptr, this, nullptr);
    disconnect(contextPane_, nullptr, this, nullptr);
    disconnect(UntranslatedOnly1, nullptr, this, nullptr);
    review_->detach();
    disconnect(review_, nullptr, this, nullptr);
    disconnect(review_->reviewOnlyAction(), nullptr, this, nullptr);
    disconnect(filter_, nullptr, this, nullptr);
    disconnect(editor_.get(), nullptr, this, nullptr);
    // The concerns go before the widgets they work on.
    spelling_.reset();
    // These go in the reverse order of createConcerns. dialogs_, the first one made there, is left
    // to the ordinary destruction of members.
    fileDrop_.reset();
    columns_.reset();
    editor_.reset();
}

// Makes the actions, and with them review_, takeTranslations_ and gameFonts_, which bring actions
// of their own. No widget of the window exists yet at this point, so the slots and hooks set up
// here may refer to widgets but must not run before createComponents has made them.
void TForm1::createActions() {
    const QIcon openIcon = QIcon::fromTheme(QStringLiteral("document-open"),
                                            style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QIcon saveIcon = QIcon::fromTheme(QStringLiteral("document-save"),
                                            style()->standardIcon(QStyle::SP_DialogSaveButton));

    // For plain commands: the slot takes no argument, so the checked state that triggered carries
    // is dropped. The checkable actions below are therefore made by hand. The caption keeps its
    // "&" marks and "..." for the menus; shortcutList takes them out again.
    const auto action = [this](const char* name, const QString& caption, void (TForm1::*slot)()) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    Open2 = action("Open2", tr("&Open..."), &TForm1::Open2Click);
    Open2->setIcon(openIcon);
    Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveRussianText1 =
        action("SaveRussianText1", tr("Save Russian &Text"), &TForm1::SaveRussianText1Click);
    SaveRussianText1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Save1 = action("Save1", tr("&Save"), &TForm1::Save1Click);
    Save1->setIcon(saveIcon);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = action("SaveAs1", tr("Save &As..."), &TForm1::SaveAs1Click);
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Close1 = action("Close1", tr("&Close"), &TForm1::Close1Click);
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    ExportPo1 = action("ExportPo1", tr("&Export Translations (PO)..."), &TForm1::ExportPo1Click);
    ImportPo1 = action("ImportPo1", tr("&Import Translations (PO)..."), &TForm1::ImportPo1Click);
    Exit1 = action("Exit1", tr("E&xit"), &TForm1::Exit1Click);
    Help2 = action("Help2", tr("Help[Russian]"), &TForm1::Help2Click);
    Guide1 = action("Guide1", tr("&Guide"), &TForm1::Guide1Click);
    Guide1->setShortcut(QKeySequence(Qt::Key_F1));
    About1 = action("About1", tr("&About"), &TForm1::About1Click);
    Shortcuts1 = action("Shortcuts1", tr("&Keyboard Shortcuts"), &TForm1::Shortcuts1Click);
    Shortcuts1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));

    Find1 = action("Find1", tr("&Find"), &TForm1::Find1Click);
    Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext1 = action("FindNext1", tr("Find &Next"), &TForm1::FindNext1Click);
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindPrevious1 = action("FindPrevious1", tr("Find &Previous"), &TForm1::FindPrevious1Click);
    FindPrevious1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    UntranslatedOnly1 = new QAction(tr("Untranslated &Only"), this);
    UntranslatedOnly1->setObjectName(QStringLiteral("UntranslatedOnly1"));
    UntranslatedOnly1->setCheckable(true);
    UntranslatedOnly1->setToolTip(tr("Show only the lines without a translation"));
    connect(UntranslatedOnly1, &QAction::toggled, this, [this] { applyFilter(); });
    // Escape belongs to the list and its filter; elsewhere (the translation box) it does nothing.
    ClearFilter1 = action("ClearFilter1", tr("&Clear Filter"), &TForm1::ClearFilter1Click);
    ClearFilter1->setShortcut(QKeySequence(Qt::Key_Escape));
    ClearFilter1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    NextUntranslated1 = action("NextUntranslated1", tr("Store and &Go to Next Untranslated"),
                               &TForm1::NextUntranslated1Click);
    // Qt has two codes for the key: Key_Return for the main keyboard and Key_Enter for the number
    // pad. Both are given so that either one works with Ctrl.
    NextUntranslated1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    CopyOriginal1 = action("CopyOriginal1", tr("&Copy Original"), &TForm1::CopyOriginal1Click);
    CopyOriginal1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    ApplyToIdenticalTexts1 = action("ApplyToIdenticalTexts1", tr("Apply to &Identical Texts"),
                                    &TForm1::ApplyToIdenticalTexts1Click);
    ApplyToIdenticalTexts1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    CheckTranslations1 =
        action("CheckTranslations1", tr("Check &Translations"), &TForm1::CheckTranslations1Click);
    NextFinding1 = action("NextFinding1", tr("Ne&xt Finding"), &TForm1::NextFinding1Click);
    NextFinding1->setShortcut(QKeySequence(Qt::Key_F8));
    PreviousFinding1 =
        action("PreviousFinding1", tr("Previous Fin&ding"), &TForm1::PreviousFinding1Click);
    PreviousFinding1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    Undo1 = action("Undo1", tr("&Undo"), &TForm1::Undo1Click);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = action("Redo1", tr("&Redo"), &TForm1::Redo1Click);
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Replace1 = action("Replace1", tr("R&eplace..."), &TForm1::Replace1Click);
    Replace1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // A file of lines in ASCII or Windows-1251 cannot carry every translation; its entry may be
    // written in UTF-8 instead (the game must then read it so).
    WriteEntryAsUtf81 = new QAction(tr("&Write Entry as UTF-8"), this);
    WriteEntryAsUtf81->setObjectName(QStringLiteral("WriteEntryAsUtf81"));
    WriteEntryAsUtf81->setCheckable(true);
    WriteEntryAsUtf81->setEnabled(false);
    WriteEntryAsUtf81->setToolTip(
        tr("Write the selected line's text file in UTF-8 instead of its own encoding"));
    // Connected to triggered, which comes only from the user's choice, and not to toggled.
    // enableActions sets the tick each time a line is shown, and with toggled every such update
    // would be written back to the session as if the user had asked for it.
    connect(WriteEntryAsUtf81, &QAction::triggered, this, &TForm1::WriteEntryAsUtf81Click);
    RefuseBrokenSaves1 = new QAction(tr("Refuse to Save &Broken Translations"), this);
    RefuseBrokenSaves1->setObjectName(QStringLiteral("RefuseBrokenSaves1"));
    RefuseBrokenSaves1->setCheckable(true);
    RefuseBrokenSaves1->setToolTip(
        tr("Save writes nothing while a translation loses a placeholder or cannot be written"));
    // The session follows at once, while the settings are only changed in memory; saveWindowState
    // writes them out when the window closes.
    connect(RefuseBrokenSaves1, &QAction::toggled, this, [this](bool refuse) {
        session_.setRefusesBrokenSaves(refuse);
        settings_.values.refuseBrokenSaves = refuse;
    });

    // The hooks of these three helpers reach ListBox1 and recentFiles_ through this, and neither
    // has been made yet. They work only because they look the members up when called, so a hook
    // must not be called before createMenus and createComponents have run.
    review_ = new ReviewControls(
        session_,
        {[this](const std::function<void()>& command) { runCommand(command); },
         [this] { return selectedLine(); }, [this](const QString& note) { showNote(note); }},
        this);
    connect(review_->reviewOnlyAction(), &QAction::toggled, this, [this] { applyFilter(); });
    takeTranslations_ = new TakeTranslations(
        session_,
        {[this](const std::function<void()>& command) { runCommand(command); },
         [this] {
             const QString& last = recentFiles_->lastFolder();
             return !last.isEmpty() ? last
                                    : QFileInfo(fromPath(session_.fileName())).absolutePath();
         }},
        this);
    gameFonts_ =
        new GameFontsUi(session_,
                        {[this](const std::function<void()>& command) { runCommand(command); },
                         [this] { return selectedLine(); }},
                        this);
    // Later: a note is stored while the window shows the line.
    connect(
        review_, &ReviewControls::noteStored, this,
        [this](int line) {
            model_->lineChanged(line);
            showSessionState();
        },
        Qt::QueuedConnection);
}

// The order in which actions are added is also the order in which shortcutList lists their keys.
// recentFiles_ is made here because it fills a submenu of File, and createConcerns passes it on to
// the dialogs. The Edit and Settings menus grow further when MemoryUi and GlossaryUi receive them
// in the constructor.
void TForm1::createMenus() {
    Open1 = menuBar()->addMenu(tr("&File"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Open1->addAction(Open2);
    RecentFiles1 = Open1->addMenu(tr("Open &Recent"));
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    RecentFiles1->menuAction()->setObjectName(QStringLiteral("OpenRecent1"));
    recentFiles_ = std::make_unique<RecentFiles>(RecentFiles1, settings_);
    connect(recentFiles_.get(), &RecentFiles::openRequested, this, &TForm1::openRecentPath);
    Open1->addAction(SaveRussianText1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Open1->addAction(Save1);
    Open1->addAction(SaveAs1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Open1->addAction(ExportPo1);
    Open1->addAction(ImportPo1);
    Open1->addAction(takeTranslations_->action());
    Open1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Open1->addAction(Close1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Open1->addAction(Exit1);

    Edit1 = menuBar()->addMenu(tr("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->addAction(Undo1);
    Edit1->addAction(Redo1);
    Edit1->addSeparator();
    Edit1->addAction(Find1);
    Edit1->addAction(FindNext1);
    Edit1->addAction(FindPrevious1);
    Edit1->addAction(UntranslatedOnly1);
    Edit1->addAction(Replace1);
    Edit1->addSeparator();
    Edit1->addAction(NextUntranslated1);
    Edit1->addAction(review_->needsReviewAction());
    Edit1->addAction(CopyOriginal1);
    Edit1->addAction(ApplyToIdenticalTexts1);
    Edit1->addSeparator();
    Edit1->addAction(CheckTranslations1);
    Edit1->addAction(NextFinding1);
    Edit1->addAction(PreviousFinding1);
    Edit1->addAction(WriteEntryAsUtf81);
    Edit1->addAction(gameFonts_->lettersAction());
    Edit1->addMenu(gameFonts_->lineFontMenu());
    SpellLanguage1 = Edit1->addMenu(tr("Spelling &Language"));
    SpellLanguage1->setObjectName(QStringLiteral("SpellLanguage1"));

    Settings1 = menuBar()->addMenu(tr("&Settings"));
    Settings1->setObjectName(QStringLiteral("Settings1"));
    Settings1->addAction(RefuseBrokenSaves1);

    Help1 = menuBar()->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addAction(Guide1);
    Help1->addAction(Help2);
    Help1->addAction(Shortcuts1);
    Help1->addAction(About1);
}

void TForm1::createToolBars() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // The window's own context menu lists the toggle action of each tool bar. Hidden, it gives the
    // user no way to switch the bar off, and the menu has nothing else to bring it back with.
    ToolBar1->toggleViewAction()->setVisible(false);

    // Picture-only buttons; they take no focus, so a click keeps the focus (and the typed text)
    // in the translation box.
    const auto button = [this](const char* name, const QAction* like, const QString& role,
                               void (TForm1::*slot)()) {
        // The button copies icon and shortcut text from the action once and calls the slot itself;
        // it is not tied to the action. Disabling or changing the action later would leave the
        // button as it is.
        auto* tool = new QToolButton(ToolBar1);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setIcon(like->icon());
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setAccessibleName(role);
        // With Open2 and its Ctrl+O this gives "Open (Ctrl+O)". The shortcut has to be set by
        // then, which is one reason why createActions runs first.
        tool->setToolTip(role + QStringLiteral(" (") +
                         like->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
        connect(tool, &QToolButton::clicked, this, slot);
        ToolBar1->addWidget(tool);
        return tool;
    };
    ToolButton1 = button("ToolButton1", Open2, tr("Open"), &TForm1::Open2Click);
    ToolButton2 = button("ToolButton2", Save1, tr("Save"), &TForm1::Save1Click);
}

// The list reads through a chain: session_ holds the lines, model_ presents them, filter_ keeps
// those that match, and ListBox1 shows what filter_ lets through. Rows seen in the view are
// therefore rows of filter_, and have to go through lineAt before they are used as positions in
// the session.
void TForm1::createComponents() {
    // A list of lines in two columns, not a tree: no branches, whole lines selected and framed.
    ListBox1 = new QTreeView;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    model_ = new StringListModel(session_, this);
    filter_ = new StringListFilter(session_, this);
    filter_->setSourceModel(model_);
    ListBox1->setModel(filter_);
    ListBox1->setItemDelegate(new StringListDelegate(ListBox1));
    ListBox1->setRootIsDecorated(false);
    ListBox1->setItemsExpandable(false);
    ListBox1->setExpandsOnDoubleClick(false);
    // The view measures one row and takes its height for all of them, which keeps a long list
    // quick. It holds only as long as the delegate draws each line in the same height.
    ListBox1->setUniformRowHeights(true);
    ListBox1->setAllColumnsShowFocus(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setTabKeyNavigation(false);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setTextElideMode(Qt::ElideRight);
    // Sized by ColumnFitting, never by their content (that would read every line).
    ListBox1->header()->setSectionResizeMode(QHeaderView::Interactive);
    ListBox1->header()->setStretchLastSection(false);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->header()->setMinimumSectionSize(24);
    // Key presses arrive at the list itself, but mouse events arrive at its viewport, so both are
    // watched. eventFilter tells them apart by the watched object.
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
    // Has to follow setModel above: the view gets a new selection model with each setModel, and a
    // connection to the one before would no longer hear of anything. Setting another model later
    // would need this connection made again.
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TForm1::ListBox1Click);
    // A click on the line already selected changes nothing, but it must refill the boxes that
    // leaving the translation box has just emptied.
    connect(ListBox1, &QTreeView::clicked, this, &TForm1::ListBox1Click);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // Tab leaves the box instead of typing a tab character, and leaving the box is what stores the
    // translation, through Memo2Exit. Without this the way back to the list described in the
    // guides would not work.
    Memo2->setTabChangesFocus(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // There is nothing to translate before a file is open; setEditingEnabled turns the box on, and
    // off again.
    Memo2->setEnabled(false);
    // The sizes, the warning and the checks follow the translation as it is typed.
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] { showLineState(); });

    contextPane_ = new ContextPane(session_);
    connect(contextPane_, &ContextPane::lineActivated, this, &TForm1::goToLine);

    Splitter2 = new QSplitter(Qt::Vertical);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(2);
    Splitter2->setChildrenCollapsible(false);
    // The line's note right under its translation.
    auto* translationPanel = new QWidget;
    translationPanel->setObjectName(QStringLiteral("TranslationPanel"));
    auto* translationLayout = new QVBoxLayout(translationPanel);
    translationLayout->setContentsMargins(0, 0, 0, 0);
    translationLayout->setSpacing(2);
    translationLayout->addWidget(Memo2, 1);
    translationLayout->addWidget(review_->noteField());
    preview_ = new FontPreview(session_, settings_, [this] {
        repaintList();
        showSessionState();
    });
    translationLayout->addWidget(preview_);
    Splitter2->addWidget(Memo1);
    Splitter2->addWidget(translationPanel);
    Splitter2->addWidget(contextPane_);
    Splitter2->setStretchFactor(1, 1);
    // Starting sizes only: restoreWindowState puts the user's own division in their place when the
    // settings hold a usable one. The stretch factor above gives the height gained by a larger
    // window to the translation panel.
    Splitter2->setSizes({89, 200, 110});

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Splitter2);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    ListPanel = new QWidget;
    ListPanel->setObjectName(QStringLiteral("ListPanel"));
    auto* listLayout = new QVBoxLayout(ListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    listLayout->addWidget(createFilterBar());
    listLayout->addWidget(ListBox1);
    // ClearFilter1 is in no menu; it works because it is added to this panel. Its shortcut reaches
    // the panel and its children, so Escape clears the filter from the list and from the filter
    // field, while in the translation box it stays free to put back the earlier text.
    ListPanel->addAction(ClearFilter1);
    Splitter1->addWidget(ListPanel);
    Splitter1->addWidget(Panel1);
    // The list takes most of what the window gains: it holds two columns of text.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    Splitter1->setSizes({600, 400});

    replaceBar_ = new ReplaceBar;
    replaceBar_->hide();
    connect(replaceBar_, &ReplaceBar::replaceRequested, this, &TForm1::ReplaceOnceClick);
    connect(replaceBar_, &ReplaceBar::replaceAllRequested, this, &TForm1::ReplaceAllClick);
    connect(replaceBar_, &ReplaceBar::closed, this, [this] {
        // The list is disabled while no file is open and cannot take the focus then.
        if (ListBox1->isEnabled())
            ListBox1->setFocus(Qt::OtherFocusReason);
    });
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("CentralPanel"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(Splitter1, 1);
    centralLayout->addWidget(replaceBar_);
    setCentralWidget(central);

    review_->takeShortcutIn({ListBox1, Memo2, review_->noteField()});

    // The Tab key goes between the list and the translation box and nowhere else.
    setTabOrder(ListBox1, Memo2);
}

// Returns the bar without a parent; the layout in createComponents takes it over. The button and
// the Edit menu share the one action UntranslatedOnly1, so ticking either shows in both, and the
// action's toggled signal runs applyFilter once for the two.
QWidget* TForm1::createFilterBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("FilterBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    FilterEdit = new QLineEdit;
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setPlaceholderText(tr("Filter by original or translation, @ by method (Ctrl+F)"));
    FilterEdit->setToolTip(
        tr("Keeps the lines whose original or translation contains the text.\n"
           "@name keeps the lines loaded in a class or method whose name contains "
           "it (@Menu.paint); @@ stands for a plain @."));
    // A clear button of our own: Qt's fades in and out over 160 ms, drawing the window a dozen
    // times after the first key and after Escape.
    auto* clearFilter = FilterEdit->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                              QLineEdit::TrailingPosition);
    clearFilter->setObjectName(QStringLiteral("ClearFilterButton"));
    clearFilter->setToolTip(tr("Clear the filter text"));
    clearFilter->setVisible(false);
    connect(clearFilter, &QAction::triggered, FilterEdit, &QLineEdit::clear);
    // The button's own clear, ClearFilter1Click and typing all arrive as textChanged, so the
    // button's visibility is right whichever way the text changed. The filter itself follows the
    // same signal through a connection of its own below.
    connect(FilterEdit, &QLineEdit::textChanged, clearFilter,
            [clearFilter](const QString& text) { clearFilter->setVisible(!text.isEmpty()); });
    // Reached by Ctrl+F or a click: the Tab key still goes between the list and the box.
    FilterEdit->setFocusPolicy(Qt::ClickFocus);
    connect(FilterEdit, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    FilterEdit->installEventFilter(this);

    UntranslatedOnlyButton = new QToolButton;
    UntranslatedOnlyButton->setObjectName(QStringLiteral("UntranslatedOnlyButton"));
    UntranslatedOnlyButton->setDefaultAction(UntranslatedOnly1);
    UntranslatedOnlyButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    UntranslatedOnlyButton->setFocusPolicy(Qt::NoFocus);

    shownCount_ = new QLabel;
    shownCount_->setObjectName(QStringLiteral("ShownCount"));
    shownCount_->setTextFormat(Qt::PlainText);

    layout->addWidget(FilterEdit, 1);
    layout->addWidget(UntranslatedOnlyButton);
    layout->addWidget(review_->reviewOnlyButton());
    layout->addWidget(shownCount_);
    return bar;
}

// Has to run before createConcerns, which connects the spelling menu's notes to showNote and then
// loads it: statusNote_ must exist by then. Widgets stand from left to right in the order they are
// added, and the length warning, with its stretch of 1, takes the spare width.
void TForm1::createStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    const auto label = [this](const char* name) {
        auto* shown = new QLabel(this);
        shown->setObjectName(QString::fromLatin1(name));
        // These labels show file names and messages that may hold "<" or "&". As plain text they
        // appear as they are, where Qt could otherwise take them for markup.
        shown->setTextFormat(Qt::PlainText);
        return shown;
    };
    lineStatus_ = label("LineStatus");
    lengthWarning_ = label("LengthWarning");
    QPalette warning = lengthWarning_->palette();
    warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
    lengthWarning_->setPalette(warning);
    translatedCount_ = label("TranslatedCount");
    statusNote_ = label("StatusNote");
    statusBar()->addWidget(lineStatus_);
    checkStatus_ = label("CheckStatus");
    checkStatus_->setPalette(warning);
    statusBar()->addWidget(lengthWarning_, 1);
    statusBar()->addWidget(checkStatus_);
    statusBar()->addWidget(statusNote_);
    statusBar()->addPermanentWidget(translatedCount_);
}

void TForm1::restoreWindowState() {
    if (!restoreGeometry(settings_.values.geometry)) {
        // No usable geometry is stored, as on a first start: the window takes two thirds of the
        // free screen each way and is centred. On 1920 by 1080 free pixels that is 1280 by 720.
        const QRect screen = this->screen()->availableGeometry();
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, screen.size() * 2 / 3, screen));
    }
    Splitter1->restoreState(settings_.values.listSplitter);
    Splitter2->restoreState(settings_.values.boxSplitter);
}

// Fixes the count label to the widest text it can need, the one with the total in both places,
// plus one average character. For 250 lines it measures "250 of 250 shown", so the filter field
// beside it does not change width with each key typed. With no file open the width stays as it
// was.
void TForm1::reserveShownCount() {
    if (!session_.opened())
        return;
    const int count = static_cast<int>(session_.items().count());
    const int widest =
        shownCount_->fontMetrics().horizontalAdvance(tr("%1 of %2 shown").arg(count).arg(count));
    shownCount_->setFixedWidth(widest + shownCount_->fontMetrics().averageCharWidth());
}

// Writes the whole set of values, not only the three taken here, so a change such as the tick of
// RefuseBrokenSaves1 reaches the disk with it too.
void TForm1::saveWindowState() {
    settings_.values.geometry = saveGeometry();
    settings_.values.listSplitter = Splitter1->saveState();
    settings_.values.boxSplitter = Splitter2->saveState();
    settings_.write();
}

// Hands the path to the dialogs in advance and then runs the ordinary Open command, so a file from
// the command line, the recent list or a drop goes through the same steps as a chosen one, the
// question about unsaved translations included. The path is taken back afterwards, or it would
// still be set for the next Open. It is made absolute first, so it no longer depends on the
// current folder.
void TForm1::openFile(const QString& path) {
    dialogs_->openPath(toPath(QFileInfo(path).absoluteFilePath()));
    Open2Click();
    dialogs_->openPath(std::nullopt);
}

// Needs no window: main asks for it before one exists, as the fallback when the desktop's theme
// has no icon of that name. Each size is a picture of its own, so Qt rarely has to scale one.
QIcon TForm1::programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/lexorin-%1.png").arg(size), QSize(size, size));
    return icon;
}

// A fixed Russian text kept outside tr(), so Help2Click shows the same lines whatever the language
// of the window. The guide that follows the interface language is in interfaceGuideLines.
QStringList TForm1::guideLines() {
    return {
        QStringLiteral(u"  <<Lexorin>> Краткое описание"),
        QStringLiteral(u"1. Распакуйте все классы(*.class) из jar-файла игрушки с помощью "
                       u"WinRAR(или любого другого архиватора)."),
        QStringLiteral(u"2. Открывайте с помощью этой программы поочерёдно распакованные файлы, "
                       u"пока слева не появится список строк, в них содержащихся. Если в классе "
                       u"нет текста, программа об этом сообщит."),
        QStringLiteral(u"3. Выбирайте поочерёдно строки из списка слева, и переводите в окошке "
                       u"справа-внизу. В верхнем окошке выводится английский текст."),
        QStringLiteral(u"4. Для удобства перемещения от окна с переводом к списку используйте "
                       u"клавишу [Tab]."),
        QStringLiteral(u"5. Переведенные строки помечаются в списке зеленым цветом."),
        QStringLiteral(u"6. При закрытии программы или класса, программа спросит, нужно ли "
                       u"сохранить русские строки. Лучше ответить да, если не хотите потерять "
                       u"результат."),
        QStringLiteral(u"7. Чтобы сгенерировать новый *.class файл с уже переведенными строками, "
                       u"используйте меню File->Save."),
        QStringLiteral(u"8. Меню File->Save As... сохраняет новый класс под другим именем."),
        QStringLiteral(u"9. Программа плохо протестирована, соответственно находится в состоянии "
                       u"beta. Абсолютно free, но поставляется As Is"),
        QStringLiteral(u"A. Все вопросы и замечания пишите в форум: https://forum.lexorin.org"),
    };
}

// The commands.

void TForm1::Open2Click() {
    // Where the user was: the focus comes back there, or to the list, once a file opened.
    QWidget* const before = focusWidget();
    // setEditingEnabled(true) sets this again while the session opens a file. Afterwards it tells
    // a file just opened from a choice that was cancelled and left the earlier file in place;
    // session_.opened() is true in both cases and cannot tell them apart.
    openedFile_ = false;
    {
        const SessionDialogs::OpenReport report(*dialogs_);
        runCommand([this] { session_.open(); });
    }
    if (!openedFile_ || !session_.opened())
        return;
    // What the user opened: a .jad rather than the archive it names.
    const std::optional<std::string>& chosen = dialogs_->chosenOpen();
    recentFiles_->remember(fromPath(chosen ? *chosen : session_.fileName()));
    focusAfterOpen(before);
}

// Only the filter field and the fields of the replace bar get the focus back, since what is typed
// in them is still of use with another file. From anywhere else, the translation box included, the
// focus goes to the list. A widget that is disabled or hidden by now is not kept either.
void TForm1::focusAfterOpen(QWidget* before) {
    const bool keep = before && before->isEnabled() && before->isVisible() &&
                      (before == FilterEdit || replaceBar_->isAncestorOf(before));
    QWidget* target = keep ? before : ListBox1;
    target->setFocus(Qt::OtherFocusReason);
    // A menu (Open Recent) closes after the open and leaves the focus nowhere: once more then,
    // unless the user has gone on somewhere meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            // The focus is set again only if nothing in this window has it and no popup is open,
            // so a field the user has clicked meanwhile keeps it. The call is queued with the
            // window as its context, so Qt drops it if the window is destroyed first.
            QWidget* now = QApplication::focusWidget();
            if (target->isEnabled() && target->isVisible() && (!now || !isAncestorOf(now)) &&
                !QApplication::activePopupWidget())
                target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void TForm1::openRecentFile(int index) {
    if (index >= 0 && index < recentFiles_->files().size())
        openRecentPath(recentFiles_->files()[index]);
}

void TForm1::openRecentPath(QString path) {  // a copy: the open changes the list
    openFile(path);
    // Only a file that is gone leaves the list. One that exists but could not be opened, or whose
    // opening the user cancelled, stays there to be tried again.
    if (!QFileInfo::exists(path))
        recentFiles_->forget(path);
}

QStringList TForm1::recentFiles() {
    return WindowSettings().values.recentFiles;
}

void TForm1::rememberOpenFile() {
    if (session_.opened())
        recentFiles_->remember(fromPath(session_.fileName()));
}

// This and dropEvent serve drops on the window itself. The text fields would take a drop for
// themselves, so FileDrop watches them, and its files come to openDroppedFile as well.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!FileDrop::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = FileDrop::droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFile(path);
}

void TForm1::openDroppedFile(const QString& path) {
    // After the drop has ended: the question about unsaved translations must not hold the
    // program the file came from.
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

void TForm1::SaveRussianText1Click() {
    runCommand([this] { session_.saveRussianText(); });
}

void TForm1::Save1Click() {
    runCommand([this] { session_.save(); });
}

void TForm1::SaveAs1Click() {
    runCommand([this] { session_.saveAs(); });
    rememberOpenFile();
}

void TForm1::Close1Click() {
    runCommand([this] { session_.close(); });
}

void TForm1::ExportPo1Click() {
    // showPoSummary is called while the command runs and reads this flag to tell an export from an
    // import. runCommand returns after a failed command too, so the flag does not stay set and
    // send a later import's summary to the status bar.
    exportingPo_ = true;
    runCommand([this] { session_.exportPo(); });
    exportingPo_ = false;
}

void TForm1::ImportPo1Click() {
    runCommand([this] { session_.importPo(); });
    // The boxes may show the line's translation from before the import; leaving them unedited
    // would put it back.
    if (session_.opened())
        ListBox1Click();
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::Guide1Click() {
    // The guide is written into the original box and lasts until a line is shown there. The
    // selection and the translation box are left alone, so what is being typed is not disturbed.
    guarded([this] {
        Memo1->clear();
        for (const QString& line : interfaceGuideLines())
            Memo1->appendPlainText(line);
        Memo1->moveCursor(QTextCursor::Start);
    });
}

QStringList TForm1::interfaceGuideLines() {
    return {
        tr("  Lexorin: a short guide"),
        tr("1. Open a game's archive (.jar), its .jad or a single class with File, Open "
           "(Ctrl+O); the list on the left shows every text in it."),
        tr("2. Select a line: its text shows in the upper box. Press Enter (or double-click) and "
           "type the translation in the lower box."),
        tr("3. Tab goes back to the list and stores the translation; translated lines turn "
           "green. Ctrl+Enter stores it and goes on to the next untranslated line."),
        tr("4. Ctrl+F filters the list; F3 goes to the next line shown, F8 to the next line "
           "whose translation fails a check."),
        tr("5. File, Save Russian Text (Ctrl+R) keeps the translations in a side file beside the "
           "game, so the work can stop and resume."),
        tr("6. File, Save (Ctrl+S) writes the game with the translations in it; Save As writes "
           "it under another name. Try it on a phone or an emulator, then open it again."),
        tr("7. On closing, Lexorin asks whether to keep unsaved translations."),
        tr("8. File, Export Translations (PO) and Import Translations (PO) exchange the "
           "translations with Poedit and other PO tools."),
        tr("9. Help, Keyboard Shortcuts (Shift+F1) lists every key."),
    };
}

void TForm1::Help2Click() {
    guarded([this] {
        Memo1->clear();
        for (const QString& line : guideLines())
            Memo1->appendPlainText(line);
        Memo1->moveCursor(QTextCursor::Start);  // a new user reads it from its first line
    });
}

// Builds the list from the menus themselves, so a new command with a key appears without any
// change here. Submenus are walked in turn, separators and commands without a key are passed over,
// and several keys of one command are joined: Redo gives its two keys in one entry. Keys handled
// outside the menus have to be added by hand at the end.
QList<QPair<QString, QString>> TForm1::shortcutList() const {
    QList<QPair<QString, QString>> keys;
    // Every command of the menus that has a key, in the menus' order, so none is left out.
    const std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& items) {
        for (const QAction* item : items) {
            if (item->menu()) {
                collect(item->menu()->actions());
                continue;
            }
            if (item->isSeparator() || item->shortcuts().isEmpty())
                continue;
            QStringList shortcuts;
            for (const QKeySequence& key : item->shortcuts())
                shortcuts << key.toString(QKeySequence::NativeText);
            QString what = item->text();
            // Takes out the mnemonic marks: "Save &As..." becomes "Save As" once the dots are cut
            // as well. Of a doubled "&&", which stands for a real "&", the pattern matches only
            // the second, so one is left as it should be.
            what.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            if (what.endsWith(QStringLiteral("...")))
                what.chop(3);
            keys.append({shortcuts.join(QStringLiteral(", ")), what});
        }
    };
    collect(menuBar()->actions());
    // The keys that belong to one control rather than to a command.
    keys.append({tr("Enter"), tr("In the list: type the selected line's translation")});
    keys.append({tr("Tab"), tr("Between the list and the translation box")});
    keys.append({tr("Escape"), tr("In the translation box: put back what it held when entered")});
    keys.append({tr("Escape"), tr("In the list or the filter: clear the filter, keep the line")});
    keys.append({tr("Enter, Down"), tr("In the filter: go to the lines shown")});
    keys.append({QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText),
                 tr("In the translation box: undo the typing first")});
    return keys;
}

void TForm1::Shortcuts1Click() {
    guarded([this] {
        QString table = QStringLiteral("<table cellspacing='0' cellpadding='3'>");
        for (const auto& [keys, what] : shortcutList()) {
            // The box reads the table as rich text, so a key or caption with "<" or "&" must be
            // escaped to show as itself. Both texts go into one arg call, so a "%2" inside the
            // first is not taken for a place to fill.
            table += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                         .arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
        }
        table += QStringLiteral("</table>");
        QMessageBox box(QMessageBox::Information, tr("Keyboard Shortcuts"), table, QMessageBox::Ok,
                        this);
        box.setObjectName(QStringLiteral("ShortcutsBox"));
        box.setTextFormat(Qt::RichText);
        runDialog(box);
    });
}

void TForm1::About1Click() {
    guarded([this] {
        QMessageBox box(QMessageBox::Warning, tr("About"),
                        tr("Lexorin, v 0.9beta\n"
                           "\n"
                           "Autor:\tThe Lexorin developers\n"
                           "Site:\thttps://lexorin.org"),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        runDialog(box);
    });
}

// The Edit menu.

void TForm1::Find1Click() {
    guarded([this] {
        FilterEdit->setFocus(Qt::ShortcutFocusReason);
        FilterEdit->selectAll();
    });
}

void TForm1::FindNext1Click() {
    stepShownLine(Direction::Forward);
}

void TForm1::FindPrevious1Click() {
    stepShownLine(Direction::Backward);
}

void TForm1::ClearFilter1Click() {
    guarded([this] {
        FilterEdit->clear();
        UntranslatedOnly1->setChecked(false);
        review_->reviewOnlyAction()->setChecked(false);
        if (selectedLine() < 0 && filter_->rowOf(hiddenLine_) >= 0) {
            selectRow(filter_->rowOf(hiddenLine_));
            ListBox1Click();
        }
        hiddenLine_ = -1;
        const int line = selectedLine();
        // The rows above may have multiplied when the hidden lines came back, so the selected line
        // is brought to the middle of the list, where its neighbours can be seen.
        if (line >= 0) {
            ListBox1->scrollTo(filter_->index(filter_->rowOf(line), 0),
                               QAbstractItemView::PositionAtCenter);
        }
    });
}

void TForm1::Replace1Click() {
    guarded([this] { replaceBar_->showForFind(); });
}

void TForm1::ReplaceOnceClick() {
    const std::string find = toText(replaceBar_->findText());
    const std::string replacement = toText(replaceBar_->replacement());
    const ReplaceOptions options = replaceBar_->options();
    const std::u16string findUnits = utf16FromLineText(find);
    // Both texts go through the same conversion to UTF-16, so they are compared in one form. A
    // line of -1 is accepted and holds nothing, so the result of selectedLine can be passed
    // straight in.
    const auto holdsText = [&](int line) {
        return line >= 0 &&
               countOccurrences(utf16FromLineText(
                                    session_.items().record(static_cast<size_t>(line)).translation),
                                findUnits, options) > 0;
    };
    TranslationSession::Replaced replaced;
    int replacedLine = -1;
    int next = -1;
    // Stays false when no file is open or the text to find is empty. The method then ends without
    // a note, instead of saying that no translation holds the text.
    bool searched = false;
    runCommand([&] {
        if (!session_.opened() || find.empty())
            return;
        searched = true;
        // Read inside the command, because runCommand has stored the typed text by now. holdsText
        // then sees the translation as typed and not the one from before.
        const int line = selectedLine();
        const int current = line < 0 ? -1 : filter_->rowOf(line);
        if (current >= 0 && holdsText(line)) {
            replaced = session_.replaceInTranslations({static_cast<size_t>(line)}, find,
                                                      replacement, options);
            replacedLine = line;
        }
        next = nextShownRow(Direction::Forward,
                            [&](size_t shown) { return holdsText(static_cast<int>(shown)); });
    });
    if (!searched)
        return;
    guarded([&] {
        if (next >= 0)
            selectRow(next);
        ListBox1Click();  // the boxes show the line as it is now
        QString note =
            replacedLine >= 0
                ? tr("Replaced: %1 in line %2.").arg(replaced.occurrences).arg(replacedLine + 1)
                : QString();
        if (next < 0) {
            note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                    tr("No translation among the lines shown holds the text.");
        }
        showNote(note);
    });
}

void TForm1::ReplaceAllClick() {
    TranslationSession::Replaced replaced;
    bool searched = false;
    runCommand([&] {
        const std::string find = toText(replaceBar_->findText());
        if (!session_.opened() || find.empty())
            return;
        searched = true;
        // The shown rows are turned into positions before anything is replaced. A replacement can
        // change which lines match the filter, and walking the rows while they change could skip a
        // line. Lines hidden by the filter are left untouched.
        std::vector<size_t> shown;
        shown.reserve(static_cast<size_t>(filter_->rowCount()));
        for (int row = 0; row < filter_->rowCount(); ++row)
            shown.push_back(static_cast<size_t>(filter_->lineAt(row)));
        replaced = session_.replaceInTranslations(shown, find, toText(replaceBar_->replacement()),
                                                  replaceBar_->options());
    });
    if (!searched)
        return;
    guarded([&] {
        if (selectedLine() >= 0)
            ListBox1Click();  // its translation may have changed
        showNote(replaced.lines == 0 ? tr("No translation among the lines shown holds the text.")
                                     : tr("Replaced: %1; lines changed: %2.")
                                           .arg(replaced.occurrences)
                                           .arg(replaced.lines));
    });
}

void TForm1::Undo1Click() {
    undoOrRedo(true);
}

void TForm1::Redo1Click() {
    undoOrRedo(false);
}

// The session answers with the lines it changed, and the first of them is shown. If the filter
// hides that line the selection stays where it is and only the note tells of the change; an empty
// answer means there was nothing to undo or redo, and no note appears.
void TForm1::undoOrRedo(bool undo) {
    std::vector<size_t> changed;
    runCommand([&] { changed = undo ? session_.undo() : session_.redo(); });
    if (changed.empty())
        return;
    guarded([&] {
        const int row = filter_->rowOf(static_cast<int>(changed.front()));
        if (row >= 0) {
            selectRow(row);
            ListBox1Click();  // also when the line was already selected
        }
        const int count = static_cast<int>(changed.size());
        showNote((undo ? tr("Undone; lines changed: %1.") : tr("Redone; lines changed: %1."))
                     .arg(count));
    });
}

// Moves from the filter field into the list. Normally the first row shown is selected, but if the
// user stepped through the lines with F3 while in the field, the line reached is kept. applyFilter
// resets steppedInFilter_, so after more typing it is the first row again.
void TForm1::leaveFilterForList() {
    guarded([this] {
        if (!session_.opened() || filter_->rowCount() == 0)
            return;
        const int line = selectedLine();
        const int current = line < 0 ? -1 : filter_->rowOf(line);
        if (!steppedInFilter_ || current < 0) {
            selectRow(0);
            ListBox1Click();
        }
        ListBox1->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::NextUntranslated1Click() {
    guarded([this] {
        if (!session_.opened())
            return;
        // Comes before the search: the line just typed would otherwise still count as
        // untranslated. Storing empties the boxes, so ListBox1Click below is called even when no
        // further line is found, to fill them again.
        storePendingTranslation();
        // The line Ctrl+Enter leaves is taken as reviewed.
        const int line = selectedLine();
        if (line >= 0)
            session_.setNeedsReview(static_cast<size_t>(line), false);
        // A line is sought when its translation is empty or when it is marked for review. The mark
        // of the line being left was cleared just above, so it does not stop the search again.
        const int found = nextShownRow(Direction::Forward, [this](size_t candidate) {
            const lexorin::data& record = session_.items().record(candidate);
            return record.translation.empty() || record.needsReview;
        });
        if (found >= 0)
            selectRow(found);
        ListBox1Click();
        showSessionState();
        if (found < 0)
            showNote(tr("No line to translate or review is left among the lines shown."));
        if (selectedLine() >= 0)
            Memo2->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::CopyOriginal1Click() {
    guarded([this] {
        if (!session_.opened() || !selectLineForEditing())
            return;
        // The focus comes first because entering the box shows the selected line again, through
        // StringEditor::entered. Done after the copy, that would replace the copied text with the
        // stored translation.
        if (QApplication::focusWidget() != Memo2)
            Memo2->setFocus(Qt::OtherFocusReason);
        const auto original = session_.originalText(static_cast<size_t>(selectedLine()));
        QString text = QString::fromStdU16String(original);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // One edit, so Ctrl+Z gives back what the box held.
        QTextCursor cursor(Memo2->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        Memo2->setTextCursor(cursor);
    });
}

void TForm1::ApplyToIdenticalTexts1Click() {
    int line = -1;
    bool translated = false;
    size_t given = 0;
    // What the notes below need is gathered inside the command, where the typed text is already
    // stored; a line whose translation has only just been typed therefore counts as translated.
    // The three variables keep their starting values if the command fails early.
    runCommand([&] {
        line = selectedLine();
        if (line < 0)
            return;
        translated = !session_.items().record(static_cast<size_t>(line)).translation.empty();
        given = session_.applyToIdenticalTexts(static_cast<size_t>(line));
    });
    if (!session_.opened())
        return;
    if (line < 0) {
        showNote(tr("Select a translated line first."));
    } else if (!translated) {
        showNote(tr("The selected line has no translation to apply."));
    } else if (given == 0) {
        showNote(tr("No untranslated line has the same original."));
    } else {
        showNote(given == 1 ? tr("Applied to 1 identical text.")
                            : tr("Applied to %1 identical texts.").arg(given));
    }
}

void TForm1::CheckTranslations1Click() {
    runCommand([this] { session_.checkTranslations(); });
}

void TForm1::NextFinding1Click() {
    stepFinding(Direction::Forward);
}

void TForm1::PreviousFinding1Click() {
    stepFinding(Direction::Backward);
}

// Looks for a shown line with failed checks and goes there. When none is found the selection
// stays, yet the line is shown again all the same, since storing has emptied its boxes.
void TForm1::stepFinding(Direction direction) {
    guarded([this, direction] {
        if (!session_.opened())
            return;
        // Remembered before anything moves, so that stepping with F8 while typing goes on in the
        // translation box of the line found, and stepping from the list stays in the list.
        const bool typing = QApplication::focusWidget() == Memo2;
        storePendingTranslation();
        const int found = nextShownRow(
            direction, [this](size_t line) { return !session_.findings(line).empty(); });
        if (found >= 0)
            selectRow(found);
        ListBox1Click();
        if (found < 0)
            showNote(tr("No line shown fails a check."));
        if (typing && selectedLine() >= 0)
            Memo2->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::WriteEntryAsUtf81Click(bool checked) {
    runCommand([&] {
        const int line = selectedLine();
        if (line >= 0)
            session_.setWritesAsUtf8(static_cast<size_t>(line), checked);
    });
    showLineState();
}

void TForm1::FormShow() {
    Help2Click();
}

bool TForm1::FormCloseQuery() {
    // Stays false if the command fails before the session has answered, and the window then stays
    // open with its translations.
    bool canClose = false;
    runCommand([this, &canClose] { canClose = session_.canClose(); });
    return canClose;
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown by the program, not given back by the window system after a minimise.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    const bool canClose = FormCloseQuery();
    event->setAccepted(canClose);
    // Saved only when the window really closes. A close that the user cancels leaves the stored
    // settings as they were.
    if (canClose)
        saveWindowState();
}

// The string editor.

void TForm1::ListBox1Click() {
    guarded([this] {
        if (selectedLine() >= 0)
            hiddenLine_ = -1;  // a place of its own
        // Each showing of a line clears the note. A handler that moves the selection and has
        // something to say must therefore call showNote after ListBox1Click, as the replace, undo
        // and finding commands do.
        statusNote_->clear();
        showSelectedLine();
        showLineState();
        showContext();
    });
}

void TForm1::ListBox1KeyPress(int key) {
    guarded([this, key] {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectLineForEditing())
            Memo2->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::ListBox1DblClick() {
    guarded([this] {
        if (selectLineForEditing())
            Memo2->setFocus(Qt::OtherFocusReason);
    });
}

// Runs when the translation box is left. The text goes to the line selected at that moment, so the
// selection must not move while typed text is waiting; the methods that move it call
// storePendingTranslation first for this reason.
void TForm1::Memo2Exit() {
    guarded([this] {
        if (!session_.opened())
            return;
        const int line = selectedLine();
        if (line < 0)
            return;
        // The text is read before the boxes are emptied on the next line; the other way round an
        // empty translation would be stored.
        session_.storeTranslation(static_cast<size_t>(line), editor_->typed());
        editor_->show({}, {});
        model_->lineChanged(line);
        showSessionState();
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FilterEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, so that one is let through. With
        // other modifiers, as in Ctrl+Enter, the key is not taken here and can still reach its
        // command.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_Down) {
                leaveFilterForList();
                // Returning true keeps the key from the line edit. The key and double-click cases
                // below return no answer of their own, so the list handles those events as usual
                // after the window has.
                return true;
            }
        }
    } else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        ListBox1KeyPress(static_cast<QKeyEvent*>(event)->key());  // the list gets the key too
    } else if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window operations.

Answer TForm1::askYesNoCancel(const Problem& text, const Problem& caption) {
    return dialogs_->askYesNoCancel(text, caption);
}

void TForm1::showMessageBox(const Problem& text, const Problem& caption, MessageIcon icon) {
    dialogs_->showMessageBox(text, caption, icon);
}

std::optional<std::string> TForm1::chooseOpenFile() {
    return dialogs_->chooseOpenFile();
}

std::optional<std::string> TForm1::chooseSaveFile(FileKind kind) {
    return dialogs_->chooseSaveFile(kind);
}

std::optional<std::string> TForm1::choosePoFile(PoDirection direction,
                                                const std::string& suggested) {
    // The name is kept for showPoSummary, which puts it in the status note of an export. A
    // cancelled choice leaves the earlier name in place.
    std::optional<std::string> chosen = dialogs_->choosePoFile(direction, suggested);
    if (chosen)
        chosenPo_ = *chosen;
    return chosen;
}

void TForm1::showPoSummary(const Problem& summary, const std::vector<Problem>& details) {
    // An export changes nothing in the window: what it wrote goes to the status bar, and a box
    // comes up only for lines that need the user's attention.
    if (exportingPo_) {
        showNote(tr("%1: %2").arg(QFileInfo(fromPath(chosenPo_)).fileName(), problemText(summary)));
        if (details.empty())
            return;
    }
    dialogs_->showPoSummary(summary, details);
}

void TForm1::setWindowTitle(const std::string& title) {
    QString shown = fromText(title);
    // Comes before the insert below: the mark put in there would otherwise be doubled as well and
    // appear as text instead of turning into the star. Qt shows a doubled "[*]" as a plain "[*]".
    shown.replace(kModifiedMark, kModifiedMark + kModifiedMark);  // a "[*]" of the path itself
    // "[path] - Lexorin" becomes "[path]* - Lexorin" while there are unsaved changes.
    const QString program = QStringLiteral(" - ") + kTitle;
    if (shown.endsWith(program))
        shown.insert(shown.size() - program.size(), kModifiedMark);
    QMainWindow::setWindowTitle(shown);
}

// Sets the window up for another file, or for none. The order counts: the boxes are emptied and
// the list refreshed before showSessionState, which reads the selection and the number of rows
// from that list.
void TForm1::setEditingEnabled(bool enabled) {
    hiddenLine_ = -1;  // another file, or none
    if (enabled)
        openedFile_ = true;
    ListBox1->setEnabled(enabled);
    Memo2->setEnabled(enabled);
    if (!enabled)
        editor_->show({}, {});  // nothing of a closed class stays in the boxes
    model_->refresh();
    // Nothing said of the file before stays, and nothing of a closed one shows while the
    // messages of an open that failed are up.
    statusNote_->clear();
    statusNote_->setToolTip({});
    showSessionState();
}

void TForm1::repaintList() {
    model_->refresh();
}

void TForm1::showStatus(const Problem& text) {
    showNote(problemText(text));
}

// Shows a line by its position in the session. A line the filter hides has no row, so the filter
// is cleared and the row asked for again; if there is still none, the list has no such line and
// nothing changes. It stores nothing typed itself, unlike goToLine.
void TForm1::selectLine(size_t position) {
    const int line = static_cast<int>(position);
    if (filter_->rowOf(line) < 0)
        ClearFilter1Click();
    const int row = filter_->rowOf(line);
    if (row < 0)
        return;
    selectRow(row);
    ListBox1Click();  // also when the line was already selected
}

// Helpers.

void TForm1::guarded(const std::function<void()>& handler) {
    lexorin::guarded(this, handler);
}

// The frame for commands that act on the session. The pending note and the typed translation are
// stored first, so the command works on what the user sees; afterwards the line, list, counts and
// actions are brought up to date, also when the command failed and guarded has dealt with it.
// Handlers that use guarded alone must do the parts of this that they need.
void TForm1::runCommand(const std::function<void()>& command) {
    bool stored = false;
    // Compared with the text after the command to find out whether the command said something.
    // Showing the line clears the label, so a new note is put back below, while an old one that
    // was already there is allowed to go.
    const QString noteBefore = statusNote_->text();
    guarded([&] {
        // Lasts until the end of this block, so it covers the storing and the command with its
        // dialogs, and has ended before the line is shown again.
        const StringEditor::Command running(*editor_);
        review_->storePendingNote();
        stored = storePendingTranslation();
        command();
    });
    // What the command said (such as what a save wrote) outlasts showing the line again.
    const QString noteAfter = statusNote_->text();
    // The box was emptied while it kept the focus (or gets it back when a dialog closes): show
    // the line again, or leaving the box later would take the empty box for a new translation.
    // Also after a command that failed.
    if (stored && session_.opened())
        ListBox1Click();
    if (noteAfter != noteBefore)
        showNote(noteAfter);
    model_->refresh();
    showSessionState();
    // A save stored the translations in the memory: its pane shows them.
    if (memory_)
        memory_->followSaves();
}

// True when there was typed text to store. The boxes are empty after that, so a caller that gets
// true, or ignores the answer, has to show the line again through ListBox1Click or
// showSelectedLine.
bool TForm1::storePendingTranslation() {
    return editor_->storePending();
}

// Draws everything that depends on the session's state again and changes nothing in the session,
// so it can be called after any step. It reads the selection from the list, so a changed model has
// to be refreshed first.
void TForm1::showSessionState() {
    setWindowModified(session_.opened() && session_.modified());
    enableActions();
    showTranslatedCount();
    showLineState();
    // A save may have made translations the lines' texts.
    showContext();
    // The count appears only while a filter is at work, as in "12 of 340 shown"; without one it
    // would merely repeat the total. Its room stays reserved by reserveShownCount, so nothing
    // shifts when it comes and goes.
    if (session_.opened() && filter_->active()) {
        shownCount_->setText(
            tr("%1 of %2 shown").arg(filter_->rowCount()).arg(session_.items().count()));
    } else {
        shownCount_->clear();
    }
}

void TForm1::showContext() {
    contextPane_->showLine(session_.opened() ? selectedLine() : -1);
    // The uses of the line's class may have just been worked out: its lines' marks by their
    // receiving calls show now.
    ListBox1->viewport()->update();
}

// Called when a line is activated in the context pane, outside of any command, so it stores the
// typed text itself before the selection moves. It clears the filter if that hides the line, and
// gives the focus to the list at the end.
void TForm1::goToLine(int position) {
    guarded([this, position] {
        if (!session_.opened())
            return;
        storePendingTranslation();
        if (filter_->rowOf(position) < 0)
            ClearFilter1Click();
        const int row = filter_->rowOf(position);
        if (row < 0)
            return;
        selectRow(row);
        ListBox1Click();  // also when the line was already selected
        ListBox1->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::showTranslatedCount() {
    if (!session_.opened()) {
        translatedCount_->clear();
        return;
    }
    QString count =
        tr("%1 of %2 translated").arg(session_.translatedCount()).arg(session_.items().count());
    if (session_.needsReviewCount() > 0)
        count += tr(", %1 to review").arg(session_.needsReviewCount());
    translatedCount_->setText(count);
}

void TForm1::enableActions() {
    // The other commands are always there and check the session themselves.
    Undo1->setEnabled(session_.canUndo());
    Redo1->setEnabled(session_.canRedo());
    const int line = selectedLine();
    // The test for a line comes first on purpose: -1 turned into size_t would be an enormous
    // position. The two calls below rely on choosable in the same way and ask the session nothing
    // when it is false.
    const bool choosable = line >= 0 && session_.canWriteAsUtf8(static_cast<size_t>(line));
    // A file the game reads in UTF-8 is written so, ticked and not to be unticked.
    WriteEntryAsUtf81->setEnabled(choosable &&
                                  !session_.gameReadsAsUtf8(static_cast<size_t>(line)));
    WriteEntryAsUtf81->setChecked(choosable && session_.writesAsUtf8(static_cast<size_t>(line)));
    // No line to store it in: the box takes no typing.
    Memo2->setReadOnly(line < 0);
    review_->showLine(line);
    // enableActions can be reached through showLineState before the constructor has made the
    // glossary, which is the last of the parts.
    if (glossary_)
        glossary_->enableActions(line);
}

// Runs with each change of the translation box, so sizes, warnings and checks are worked out from
// the text as typed, through currentTranslation, and not from the stored one. With no line
// selected every label is cleared, so nothing of an earlier line stays.
void TForm1::showLineState() {
    const int line = selectedLine();
    enableActions();
    if (line < 0 || !session_.opened()) {
        preview_->showLine(-1, {});
        lineStatus_->clear();
        lengthWarning_->clear();
        checkStatus_->clear();
        checkStatus_->setToolTip({});
        return;
    }
    const auto position = static_cast<size_t>(line);
    const TranslationLength length =
        session_.measureTranslation(position, currentTranslation(position));
    const auto bytes = [](size_t count) {
        return problemText(Problem(ProblemId::Bytes).counting(static_cast<long long>(count)));
    };
    // A line drawn in a game font whose picture is known is measured in its pixels too.
    const std::string typed = currentTranslation(position);
    const auto pixels = session_.pixelWidths(position, typed);
    // Adds the width to a size only when the pixels are known: a width of 48 adds ", 48 px" to it.
    // Otherwise the size is left as it is, and the 0 passed for the width is never shown.
    const auto widthOf = [&](const QString& size, int width) {
        return pixels ? tr("%1, %2 px").arg(size).arg(width) : size;
    };
    QString status = tr("Line %1 of %2    Original: %3")
                         .arg(position + 1)
                         .arg(session_.items().count())
                         .arg(widthOf(bytes(length.originalBytes), pixels ? pixels->original : 0));
    if (length.translationChars > 0)
        status += tr("    Translation: %1")
                      .arg(widthOf(bytes(length.translationBytes),
                                   pixels ? pixels->translation : 0));
    lineStatus_->setText(status);
    preview_->showLine(line, typed);

    // One label serves several warnings, in order of weight: a text that does not fit in a class
    // file comes first, then the width in pixels when it is known, and the number of characters
    // only when it is not.
    if (length.tooLongForClass()) {
        lengthWarning_->setText(tr("Too long for a class file: %1 bytes, at most %2 fit")
                                    .arg(length.translationBytes)
                                    .arg(kMaxUtf8Bytes));
    } else if (pixels && length.translationChars > 0) {
        // Whole numbers stand for a limit of one and a half times. With an original of 100 pixels,
        // 150 gives 300 against 300 and no warning, while 151 gives 302 and warns. An original of
        // width 0 is divided as 1, so a translation of 8 pixels reads as 8.0 times as wide.
        if (pixels->translation * 2 > pixels->original * 3)
            lengthWarning_->setText(
                tr("The translation is %1 times as wide as the original")
                    .arg(static_cast<double>(pixels->translation) /
                             static_cast<double>(std::max(pixels->original, 1)),
                         0, 'f', 1));
        else
            lengthWarning_->clear();
    } else if (length.translationChars > 0 && length.muchLonger()) {
        // The same guard against dividing by zero as for pixels: 5 characters against an empty
        // original read as 5.0. Whether to warn at all is decided by muchLonger, not by this
        // figure.
        lengthWarning_->setText(
            tr("The translation is %1 times as long as the original")
                .arg(static_cast<double>(length.translationChars) /
                         static_cast<double>(std::max<size_t>(length.originalChars, 1)),
                     0, 'f', 1));
    } else {
        lengthWarning_->clear();
    }

    // The length has its own warning beside; the status names every check failed.
    const std::vector<CheckFinding> findings =
        session_.checkTranslation(position, currentTranslation(position));
    if (findings.empty()) {
        checkStatus_->clear();
        checkStatus_->setToolTip({});
    } else {
        checkStatus_->setText(
            tr("Fails: %1").arg(QString::fromStdString(joinedCheckNames(findings))));
        QStringList why;
        for (const CheckFinding& finding : findings) {
            why << QString::fromStdString(std::string(checkName(finding.check))) +
                       QStringLiteral(": ") + problemText(finding.problem);
        }
        checkStatus_->setToolTip(why.join(u'\n'));
    }
}

// Makes sure a line is selected before the translation box is entered. An existing selection is
// kept; otherwise the list's current line is taken, or the first one shown. The answer is false
// when the list is empty, and callers then leave the focus where it is.
bool TForm1::selectLineForEditing() {
    if (filter_->rowCount() == 0)
        return false;
    if (selectedLine() >= 0)
        return true;
    QModelIndex line = ListBox1->currentIndex();
    if (!line.isValid())
        line = filter_->index(0, 0);
    ListBox1->selectionModel()->setCurrentIndex(
        line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return selectedLine() >= 0;
}

void TForm1::showSelectedLine() {
    const int line = selectedLine();
    // The glossary goes first: the memory's pane also lists the glossary's terms, which it fetches
    // through paneHtml, so in the other order it would show the terms of the line before.
    glossary_->showLine(line);
    memory_->showLine(line);
    Memo2->setReadOnly(line < 0);
    // With no line the boxes are left as they are, so a guide written into the original box stays.
    // Callers that want them empty, such as applyFilter, do that themselves.
    if (line < 0)
        return;
    const auto position = static_cast<size_t>(line);
    editor_->show(session_.items().text(position), session_.items().record(position).translation);
}

// Runs on each key typed in the filter and on each change of the two tick actions. It stores,
// filters, and then either scrolls to the selected line or remembers it as hidden. The boxes are
// filled again only if storing emptied them.
void TForm1::applyFilter() {
    guarded([this] {
        // What is typed goes into its line before that line may be hidden.
        const bool stored = storePendingTranslation();
        steppedInFilter_ = false;
        const int before = selectedLine();
        filter_->setFilter(FilterEdit->text(), UntranslatedOnly1->isChecked(),
                           review_->reviewOnlyAction()->isChecked());
        if (selectedLine() < 0 && before >= 0)
            hiddenLine_ = before;
        if (selectedLine() >= 0) {
            ListBox1->scrollTo(ListBox1->selectionModel()->selectedRows().first());
            if (stored)
                showSelectedLine();
        } else {
            editor_->show({}, {});  // the line they showed is hidden
        }
        showSessionState();
    });
}

// Takes a row of the filtered list, not a position in the session, and callers make sure that it
// exists. If the selection changes, ListBox1Click follows from the signal; if the row was already
// selected no signal comes, which is why callers also call it directly.
void TForm1::selectRow(int row) {
    const QModelIndex shown = filter_->index(row, 0);
    ListBox1->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListBox1->scrollTo(shown);
}

void TForm1::stepShownLine(Direction direction) {
    guarded([this, direction] {
        if (!session_.opened())
            return;
        // Tells leaveFilterForList that the line was reached by stepping, so that Enter in the
        // filter field goes to it and not to the first row.
        if (QApplication::focusWidget() == FilterEdit)
            steppedInFilter_ = true;
        storePendingTranslation();
        // Tested before the search because its result is used without a check: anyRow accepts
        // whatever row it is offered, so only an empty list could leave nothing to select.
        if (filter_->rowCount() == 0) {
            showNote(tr("No line is shown."));
            return;
        }
        selectRow(nextShownRow(direction, anyRow));
        ListBox1Click();  // also when the one line shown stays selected
    });
}

// Searches by row but asks sought about positions, and returns a row or -1. If the filter shows
// positions 4, 9 and 15 as rows 0, 1 and 2 and 9 is selected, the search going forward starts from
// row 1, asks about 15 and returns 2. With nothing selected, nextRow is given no starting row.
int TForm1::nextShownRow(Direction direction,
                         const std::function<bool(size_t line)>& sought) const {
    const int line = selectedLine();
    const int current = line < 0 ? -1 : filter_->rowOf(line);
    const std::optional<size_t> row = nextRow(
        static_cast<size_t>(filter_->rowCount()),
        current < 0 ? std::nullopt : std::optional<size_t>(current), direction, [&](size_t shown) {
            const int candidate = filter_->lineAt(static_cast<int>(shown));
            return candidate >= 0 && sought(static_cast<size_t>(candidate));
        });
    return row ? static_cast<int>(*row) : -1;
}

void TForm1::showNote(const QString& note) {
    statusNote_->setText(note);
}

// The position in the session of the selected line, or -1. The test against the count covers the
// time between a change of the session's lines and the refresh of the list, when a selected row
// may stand for a line that is gone. A result of 0 or more can therefore be used as an index into
// session_.items().
int TForm1::selectedLine() const {
    const QModelIndexList selected = ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    const int line = filter_->lineAt(selected.first().row());
    return line < static_cast<int>(session_.items().count()) ? line : -1;
}

std::string TForm1::currentTranslation(size_t position) const {
    return editor_->current(session_.items().record(position).translation);
}

}  // namespace lexorin
