#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "gui/context_pane.h"
#include "gui/dialogs.h"
#include "gui/string_list_delegate.h"
#include "gui/string_list_filter.h"
#include "gui/string_list_model.h"
#include "gui/window_text.h"
#include "text/translatable_strings.h"

namespace lexorin {

namespace {

const QString kTitle = QStringLiteral("Lexorin");
// Where Qt shows "*" while there are unsaved changes.
const QString kModifiedMark = QStringLiteral("[*]");

QSettings windowSettings() {
    return QSettings(QString::fromLatin1(TForm1::kSettingsOrganization),
                     QString::fromLatin1(TForm1::kSettingsApplication));
}

// Whether a move of the focus into or out of the translation box is the user's: one to or from
// a menu, a dialog or another window is not.
bool isUsersFocusMove(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// Counts a running command for as long as it runs, also when it throws.
class CommandScope {
  public:
    explicit CommandScope(int& depth) : depth_(depth) { ++depth_; }
    ~CommandScope() { --depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

  private:
    int& depth_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    QMainWindow::setWindowTitle(kTitle);
    setWindowIcon(programIcon());

    createActions();
    createMenus();
    createToolBars();
    createComponents();
    createStatusBar();
    restoreWindowState();
    showSessionState();
}

TForm1::~TForm1() {
    // The widgets outlive this part of the window; their last events and signals must not
    // reach it.
    ListBox1->removeEventFilter(this);
    ListBox1->viewport()->removeEventFilter(this);
    Memo2->removeEventFilter(this);
    disconnect(ListBox1->selectionModel(), nullptr, this, nullptr);
    disconnect(ListBox1, nullptr, this, nullptr);
    disconnect(Memo2, nullptr, this, nullptr);
    disconnect(FilterEdit, nullptr, this, nullptr);
    disconnect(contextPane_, nullptr, this, nullptr);
    disconnect(UntranslatedOnly1, nullptr, this, nullptr);
}

void TForm1::createActions() {
    const QIcon openIcon = QIcon::fromTheme(QStringLiteral("document-open"),
                                            style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QIcon saveIcon = QIcon::fromTheme(QStringLiteral("document-save"),
                                            style()->standardIcon(QStyle::SP_DialogSaveButton));

    const auto action = [this](const char* name, const QString& caption, void (TForm1::*slot)()) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    Open2 = action("Open2", QStringLiteral("&Open..."), &TForm1::Open2Click);
    Open2->setIcon(openIcon);
    Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveRussianText1 = action("SaveRussianText1", QStringLiteral("Save &Russian Text"),
                              &TForm1::SaveRussianText1Click);
    SaveRussianText1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Save1 = action("Save1", QStringLiteral("&Save"), &TForm1::Save1Click);
    Save1->setIcon(saveIcon);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = action("SaveAs1", QStringLiteral("Save &As..."), &TForm1::SaveAs1Click);
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Close1 = action("Close1", QStringLiteral("&Close"), &TForm1::Close1Click);
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    ExportPo1 = action("ExportPo1", QStringLiteral("&Export Translations (PO)..."),
                       &TForm1::ExportPo1Click);
    ImportPo1 = action("ImportPo1", QStringLiteral("&Import Translations (PO)..."),
                       &TForm1::ImportPo1Click);
    Exit1 = action("Exit1", QStringLiteral("E&xit"), &TForm1::Exit1Click);
    Help2 = action("Help2", QStringLiteral("Help[Russian]"), &TForm1::Help2Click);
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    About1 = action("About1", QStringLiteral("&About"), &TForm1::About1Click);

    Find1 = action("Find1", QStringLiteral("&Find"), &TForm1::Find1Click);
    Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext1 = action("FindNext1", QStringLiteral("Find &Next"), &TForm1::FindNext1Click);
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindPrevious1 =
        action("FindPrevious1", QStringLiteral("Find &Previous"), &TForm1::FindPrevious1Click);
    FindPrevious1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    UntranslatedOnly1 = new QAction(QStringLiteral("&Untranslated Only"), this);
    UntranslatedOnly1->setObjectName(QStringLiteral("UntranslatedOnly1"));
    UntranslatedOnly1->setCheckable(true);
    UntranslatedOnly1->setToolTip(QStringLiteral("Show only the lines without a translation"));
    connect(UntranslatedOnly1, &QAction::toggled, this, [this] { applyFilter(); });
    // Escape belongs to the list and its filter; elsewhere (the translation box) it does nothing.
    ClearFilter1 =
        action("ClearFilter1", QStringLiteral("&Clear Filter"), &TForm1::ClearFilter1Click);
    ClearFilter1->setShortcut(QKeySequence(Qt::Key_Escape));
    ClearFilter1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    NextUntranslated1 =
        action("NextUntranslated1", QStringLiteral("Store and &Go to Next Untranslated"),
               &TForm1::NextUntranslated1Click);
    NextUntranslated1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    CopyOriginal1 =
        action("CopyOriginal1", QStringLiteral("&Copy Original"), &TForm1::CopyOriginal1Click);
    CopyOriginal1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    ApplyToIdenticalTexts1 =
        action("ApplyToIdenticalTexts1", QStringLiteral("Apply to &Identical Texts"),
               &TForm1::ApplyToIdenticalTexts1Click);
    ApplyToIdenticalTexts1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // A file of lines in ASCII or Windows-1251 cannot carry every translation; its entry may be
    // written in UTF-8 instead (the game must then read it so).
    WriteEntryAsUtf81 = new QAction(QStringLiteral("Write Entry as &UTF-8"), this);
    WriteEntryAsUtf81->setObjectName(QStringLiteral("WriteEntryAsUtf81"));
    WriteEntryAsUtf81->setCheckable(true);
    WriteEntryAsUtf81->setEnabled(false);
    WriteEntryAsUtf81->setToolTip(
        QStringLiteral("Write the selected line's text file in UTF-8 instead of its own encoding"));
    connect(WriteEntryAsUtf81, &QAction::triggered, this, &TForm1::WriteEntryAsUtf81Click);
}

void TForm1::createMenus() {
    Open1 = menuBar()->addMenu(QStringLiteral("&File"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Open1->addAction(Open2);
    Open1->addAction(SaveRussianText1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Open1->addAction(Save1);
    Open1->addAction(SaveAs1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Open1->addAction(ExportPo1);
    Open1->addAction(ImportPo1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Open1->addAction(Close1);
    Open1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Open1->addAction(Exit1);

    Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->addAction(Find1);
    Edit1->addAction(FindNext1);
    Edit1->addAction(FindPrevious1);
    Edit1->addAction(UntranslatedOnly1);
    Edit1->addSeparator();
    Edit1->addAction(NextUntranslated1);
    Edit1->addAction(CopyOriginal1);
    Edit1->addAction(ApplyToIdenticalTexts1);
    Edit1->addSeparator();
    Edit1->addAction(WriteEntryAsUtf81);

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addAction(Help2);
    Help1->addAction(About1);
}

void TForm1::createToolBars() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->toggleViewAction()->setVisible(false);

    // Picture-only buttons; they take no focus, so a click keeps the focus (and the typed text)
    // in the translation box.
    const auto button = [this](const char* name, const QAction* like, const QString& role,
                               void (TForm1::*slot)()) {
        auto* tool = new QToolButton(ToolBar1);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setIcon(like->icon());
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setAccessibleName(role);
        tool->setToolTip(role + QStringLiteral(" (") +
                         like->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
        connect(tool, &QToolButton::clicked, this, slot);
        ToolBar1->addWidget(tool);
        return tool;
    };
    ToolButton1 = button("ToolButton1", Open2, QStringLiteral("Open"), &TForm1::Open2Click);
    ToolButton2 = button("ToolButton2", Save1, QStringLiteral("Save"), &TForm1::Save1Click);
}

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
    ListBox1->setUniformRowHeights(true);
    ListBox1->setAllColumnsShowFocus(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setTabKeyNavigation(false);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setTextElideMode(Qt::ElideRight);
    ListBox1->header()->setSectionResizeMode(QHeaderView::Stretch);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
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
    Memo2->setTabChangesFocus(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setEnabled(false);
    Memo2->installEventFilter(this);
    // The sizes and the warning follow the translation as it is typed.
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] { showLineState(); });

    contextPane_ = new ContextPane(session_);
    connect(contextPane_, &ContextPane::lineActivated, this, &TForm1::goToLine);

    Splitter2 = new QSplitter(Qt::Vertical);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(2);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(Memo1);
    Splitter2->addWidget(Memo2);
    Splitter2->addWidget(contextPane_);
    Splitter2->setStretchFactor(1, 1);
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
    ListPanel->addAction(ClearFilter1);
    Splitter1->addWidget(ListPanel);
    Splitter1->addWidget(Panel1);
    // The list takes most of what the window gains: it holds two columns of text.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    Splitter1->setSizes({600, 400});
    setCentralWidget(Splitter1);

    // The Tab key goes between the list and the translation box and nowhere else.
    setTabOrder(ListBox1, Memo2);
}

QWidget* TForm1::createFilterBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("FilterBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    FilterEdit = new QLineEdit;
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setPlaceholderText(
        QStringLiteral("Filter by original or translation, @ by method (Ctrl+F)"));
    FilterEdit->setToolTip(
        QStringLiteral("Keeps the lines whose original or translation contains the text.\n"
                       "@name keeps the lines loaded in a class or method whose name contains "
                       "it (@Menu.paint); @@ stands for a plain @."));
    FilterEdit->setClearButtonEnabled(true);
    // Reached by Ctrl+F or a click: the Tab key still goes between the list and the box.
    FilterEdit->setFocusPolicy(Qt::ClickFocus);
    connect(FilterEdit, &QLineEdit::textChanged, this, [this] { applyFilter(); });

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
    layout->addWidget(shownCount_);
    return bar;
}

void TForm1::createStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    const auto label = [this](const char* name) {
        auto* shown = new QLabel(this);
        shown->setObjectName(QString::fromLatin1(name));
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
    statusBar()->addWidget(lengthWarning_, 1);
    statusBar()->addWidget(statusNote_);
    statusBar()->addPermanentWidget(translatedCount_);
}

void TForm1::restoreWindowState() {
    const QSettings settings = windowSettings();
    if (!restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray())) {
        const QRect screen = this->screen()->availableGeometry();
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, screen.size() * 2 / 3, screen));
    }
    Splitter1->restoreState(settings.value(QStringLiteral("window/listSplitter")).toByteArray());
    Splitter2->restoreState(settings.value(QStringLiteral("window/boxSplitter")).toByteArray());
}

void TForm1::saveWindowState() const {
    QSettings settings = windowSettings();
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/listSplitter"), Splitter1->saveState());
    settings.setValue(QStringLiteral("window/boxSplitter"), Splitter2->saveState());
}

void TForm1::openFile(const QString& path) {
    pendingOpenPath_ = toPath(QFileInfo(path).absoluteFilePath());
    Open2Click();
    pendingOpenPath_.reset();
}

QIcon TForm1::programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/lexorin-%1.png").arg(size), QSize(size, size));
    return icon;
}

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
    runCommand([this] { session_.open(); });
}

void TForm1::SaveRussianText1Click() {
    runCommand([this] { session_.saveRussianText(); });
}

void TForm1::Save1Click() {
    runCommand([this] { session_.save(); });
}

void TForm1::SaveAs1Click() {
    runCommand([this] { session_.saveAs(); });
}

void TForm1::Close1Click() {
    runCommand([this] { session_.close(); });
}

void TForm1::ExportPo1Click() {
    runCommand([this] { session_.exportPo(); });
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

void TForm1::Help2Click() {
    guarded([this] {
        Memo1->clear();
        for (const QString& line : guideLines())
            Memo1->appendPlainText(line);
        Memo1->moveCursor(QTextCursor::Start);  // a new user reads it from its first line
    });
}

void TForm1::About1Click() {
    guarded([this] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("About"),
                        QStringLiteral("Lexorin, v 0.9beta\n"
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
    stepShownLine(1);
}

void TForm1::FindPrevious1Click() {
    stepShownLine(-1);
}

void TForm1::ClearFilter1Click() {
    guarded([this] {
        FilterEdit->clear();
        UntranslatedOnly1->setChecked(false);
    });
}

void TForm1::NextUntranslated1Click() {
    guarded([this] {
        if (!session_.opened())
            return;
        storePendingTranslation();
        // The rows after the selected one, wrapping round to it last.
        const int rows = filter_->rowCount();
        const int line = selectedLine();
        const int current = line < 0 ? -1 : filter_->rowOf(line);
        int found = -1;
        for (int step = 1; step <= rows && found < 0; ++step) {
            const int row = (current + step) % rows;
            const int candidate = filter_->lineAt(row);
            if (candidate >= 0 &&
                session_.items().record(static_cast<size_t>(candidate)).translation.empty())
                found = row;
        }
        if (found >= 0)
            selectRow(found);
        ListBox1Click();
        if (found < 0)
            showNote(QStringLiteral("No untranslated line is left among the lines shown."));
        if (selectedLine() >= 0)
            Memo2->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::CopyOriginal1Click() {
    guarded([this] {
        if (!session_.opened() || !selectLineForEditing())
            return;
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
        if (fromText(toText(text)) != text) {
            showNote(
                QStringLiteral("The original holds characters that Windows-1251 lacks; they "
                               "would be stored as \"?\"."));
        }
    });
}

void TForm1::ApplyToIdenticalTexts1Click() {
    int line = -1;
    bool translated = false;
    size_t given = 0;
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
        showNote(QStringLiteral("Select a translated line first."));
    } else if (!translated) {
        showNote(QStringLiteral("The selected line has no translation to apply."));
    } else if (given == 0) {
        showNote(QStringLiteral("No untranslated line has the same original."));
    } else {
        showNote(given == 1 ? QStringLiteral("Applied to 1 identical text.")
                            : QStringLiteral("Applied to %1 identical texts.").arg(given));
    }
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
    if (canClose)
        saveWindowState();
}

// The string editor.

void TForm1::ListBox1Click() {
    guarded([this] {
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

void TForm1::Memo2Exit() {
    guarded([this] {
        if (!session_.opened())
            return;
        const int line = selectedLine();
        if (line < 0)
            return;
        session_.storeTranslation(static_cast<size_t>(line), translationBoxText());
        setBoxes({}, {});
        model_->lineChanged(line);
        showSessionState();
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo2 && event->type() == QEvent::FocusOut && commandDepth_ == 0) {
        // Only a move to another control of this window leaves the box; opening a menu, a
        // dialog or another window does not.
        if (isUsersFocusMove(event))
            Memo2Exit();
    } else if (watched == Memo2 && event->type() == QEvent::FocusIn && commandDepth_ == 0) {
        // However the box is entered (Enter, Tab, a click), it first shows the selected line
        // as selecting it does: leaving the box emptied it, and leaving it again unchanged must
        // not store that empty text. Coming back from a menu or a dialog keeps what is typed.
        if (isUsersFocusMove(event))
            guarded([this] { showSelectedLine(); });
    } else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        ListBox1KeyPress(static_cast<QKeyEvent*>(event)->key());  // the list gets the key too
    } else if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window operations.

Answer TForm1::askYesNoCancel(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, fromText(caption), fromText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);  // closing the box answers Cancel
    runDialog(box);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

void TForm1::showMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    QMessageBox box(messageBoxIcon(icon), fromText(caption), fromText(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    runDialog(box);
}

std::optional<std::string> TForm1::chooseOpenFile() {
    if (pendingOpenPath_)
        return std::exchange(pendingOpenPath_, std::nullopt);
    return chooseFile(false, FileKind::Class);
}

std::optional<std::string> TForm1::chooseSaveFile(FileKind kind) {
    return chooseFile(true, kind);
}

std::optional<std::string> TForm1::chooseFile(bool save, FileKind kind) {
    const QString classFilter = QStringLiteral("Class files (*.class)");
    const QString archiveFilter = QStringLiteral("Java archives (*.jar)");
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("sd1") : QStringLiteral("od1"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name is taken even when no such file exists; the open then reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!save) {
        dialog.setNameFilters(
            {QStringLiteral("Classes and archives (*.class *.jar)"), classFilter, archiveFilter});
    } else if (kind == FileKind::Archive) {
        dialog.setNameFilter(archiveFilter);
        dialog.setDefaultSuffix(QStringLiteral("jar"));
    } else {
        dialog.setNameFilter(classFilter);
        dialog.setDefaultSuffix(QStringLiteral("class"));
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!session_.fileName().empty()) {
        dialog.setDirectory(QFileInfo(fromPath(session_.fileName())).absolutePath());
    }
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return toPath(QFileInfo(files.first()).absoluteFilePath());
}

std::optional<std::string> TForm1::choosePoFile(PoDirection direction,
                                                const std::string& suggested) {
    const bool save = direction == PoDirection::Export;
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("poSave") : QStringLiteral("poOpen"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("PO files (*.po)"));
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("po"));
    dialog.selectFile(fromPath(suggested));
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return toPath(QFileInfo(files.first()).absoluteFilePath());
}

void TForm1::showPoSummary(const std::string& summary, const std::string& details) {
    QMessageBox box(QMessageBox::Information, kTitle, fromText(summary), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    if (!details.empty())
        box.setDetailedText(fromText(details));
    runDialog(box);
}

void TForm1::setWindowTitle(const std::string& title) {
    QString shown = fromText(title);
    shown.replace(kModifiedMark, kModifiedMark + kModifiedMark);  // a "[*]" of the path itself
    // "[path] - Lexorin" becomes "[path]* - Lexorin" while there are unsaved changes.
    const QString program = QStringLiteral(" - ") + kTitle;
    if (shown.endsWith(program))
        shown.insert(shown.size() - program.size(), kModifiedMark);
    QMainWindow::setWindowTitle(shown);
}

void TForm1::setEditingEnabled(bool enabled) {
    ListBox1->setEnabled(enabled);
    Memo2->setEnabled(enabled);
    if (!enabled)
        setBoxes({}, {});  // nothing of a closed class stays in the boxes
    model_->refresh();
}

void TForm1::repaintList() {
    model_->refresh();
}

void TForm1::showStatus(const std::string& text) {
    showNote(fromText(text));
}

// Helpers.

void TForm1::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorDisplay(this, error.what());
    } catch (...) {
        showErrorDisplay(this, {});
    }
}

void TForm1::runCommand(const std::function<void()>& command) {
    bool stored = false;
    const QString noteBefore = statusNote_->text();
    guarded([&] {
        CommandScope scope(commandDepth_);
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
}

bool TForm1::storePendingTranslation() {
    if (focusWidget() != Memo2 || !Memo2->isEnabled())
        return false;
    Memo2Exit();
    return true;
}

void TForm1::showSessionState() {
    setWindowModified(session_.opened() && session_.modified());
    // No line to store it in: the box takes no typing.
    Memo2->setReadOnly(selectedLine() < 0);
    showTranslatedCount();
    showLineState();
    // A save may have made translations the lines' texts.
    showContext();
    if (session_.opened() && filter_->active()) {
        shownCount_->setText(QStringLiteral("%1 of %2 shown")
                                 .arg(filter_->rowCount())
                                 .arg(session_.items().count()));
    } else {
        shownCount_->clear();
    }
}

void TForm1::showContext() {
    contextPane_->showLine(session_.opened() ? selectedLine() : -1);
}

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
    translatedCount_->setText(QStringLiteral("%1 of %2 translated")
                                  .arg(session_.translatedCount())
                                  .arg(session_.items().count()));
}

void TForm1::showLineState() {
    const int line = selectedLine();
    const bool choosable = line >= 0 && session_.canWriteAsUtf8(static_cast<size_t>(line));
    WriteEntryAsUtf81->setEnabled(choosable);
    WriteEntryAsUtf81->setChecked(choosable && session_.writesAsUtf8(static_cast<size_t>(line)));
    if (line < 0 || !session_.opened()) {
        lineStatus_->clear();
        lengthWarning_->clear();
        return;
    }
    const auto position = static_cast<size_t>(line);
    const TranslationLength length =
        session_.measureTranslation(position, currentTranslation(position));
    QString status = QStringLiteral("Line %1 of %2    Original: %3 bytes")
                         .arg(position + 1)
                         .arg(session_.items().count())
                         .arg(length.originalBytes);
    if (length.translationChars > 0)
        status += QStringLiteral("    Translation: %1 bytes").arg(length.translationBytes);
    lineStatus_->setText(status);

    if (length.tooLongForClass()) {
        lengthWarning_->setText(
            QStringLiteral("Too long for a class file: %1 bytes, at most %2 fit")
                .arg(length.translationBytes)
                .arg(kMaxUtf8Bytes));
    } else if (length.translationChars > 0 && length.muchLonger()) {
        lengthWarning_->setText(
            QStringLiteral("The translation is %1 times as long as the original")
                .arg(static_cast<double>(length.translationChars) /
                         static_cast<double>(std::max<size_t>(length.originalChars, 1)),
                     0, 'f', 1));
    } else {
        lengthWarning_->clear();
    }
}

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
    Memo2->setReadOnly(line < 0);
    if (line < 0)
        return;
    const auto position = static_cast<size_t>(line);
    setBoxes(session_.items().text(position), session_.items().record(position).translation);
}

void TForm1::applyFilter() {
    guarded([this] {
        // What is typed goes into its line before that line may be hidden.
        const bool stored = storePendingTranslation();
        filter_->setFilter(FilterEdit->text(), UntranslatedOnly1->isChecked());
        if (selectedLine() >= 0) {
            ListBox1->scrollTo(ListBox1->selectionModel()->selectedRows().first());
            if (stored)
                showSelectedLine();
        } else {
            setBoxes({}, {});  // the line they showed is hidden
        }
        showSessionState();
    });
}

void TForm1::selectRow(int row) {
    const QModelIndex shown = filter_->index(row, 0);
    ListBox1->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListBox1->scrollTo(shown);
}

void TForm1::stepShownLine(int step) {
    guarded([this, step] {
        if (!session_.opened())
            return;
        storePendingTranslation();
        const int rows = filter_->rowCount();
        if (rows == 0) {
            showNote(QStringLiteral("No line is shown."));
            return;
        }
        const int line = selectedLine();
        const int current = line < 0 ? -1 : filter_->rowOf(line);
        if (current < 0)
            selectRow(step > 0 ? 0 : rows - 1);
        else
            selectRow((current + step + rows) % rows);
        ListBox1Click();  // also when the one line shown stays selected
    });
}

void TForm1::showNote(const QString& note) {
    statusNote_->setText(note);
}

int TForm1::selectedLine() const {
    const QModelIndexList selected = ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    const int line = filter_->lineAt(selected.first().row());
    return line < static_cast<int>(session_.items().count()) ? line : -1;
}

void TForm1::setBoxes(const std::string& source, const std::string& translation) {
    Memo1->setPlainText(fromTextLines(source));
    Memo2->setPlainText(fromTextLines(translation));
    Memo2->document()->setModified(false);
    shownTranslation_ = translation;
}

std::string TForm1::translationBoxText() const {
    // Unedited, the box gives back exactly what it was filled with, whatever its line breaks.
    if (!Memo2->document()->isModified())
        return shownTranslation_;
    // The document's own characters: its plain-text form would turn no-break spaces into
    // blanks. Its blocks are the lines; a line separator (Shift+Enter) is a line break too.
    QString text;
    for (QTextBlock block = Memo2->document()->begin(); block.isValid(); block = block.next()) {
        if (block != Memo2->document()->begin())
            text += u'\n';
        text += block.text();
    }
    text.replace(QChar::LineSeparator, u'\n');
    return toTextLines(text);
}

std::string TForm1::currentTranslation(size_t position) const {
    if (Memo2->document()->isModified())
        return translationBoxText();
    return session_.items().record(position).translation;
}

}  // namespace lexorin
