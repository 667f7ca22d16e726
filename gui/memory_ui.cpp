/*
 * Shows, in a dock pane, translation memory matches for the selected line, and lets the user take
 * one, fill untranslated lines in bulk or search the memory. showLine() starts a lookup under a
 * new ticket; the answer comes back through the event loop to take(), which drops it if another
 * request has replaced it, and render() draws what is left. Ctrl+1 to Ctrl+9 put a drawn
 * suggestion into the translation box. The memory is shared program state guarded by memoryLock(),
 * which is held for short scopes and released before a message box or note appears. The on/off
 * choice and the last fill threshold are kept in the settings.
 */
#include "gui/memory_ui.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/string_list_filter.h"
#include "gui/window_text.h"
#include "memory/memory_location.h"
#include "text/line_text.h"
#include "translation/memory_link.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// Each suggestion gets a Ctrl+digit shortcut computed as Key_0 + n, so this must not exceed 9:
// Key_0 + 10 is no longer a digit key.
constexpr size_t kSuggestions = 9;
// Lowest score asked for when looking up suggestions; the threshold of a fill is chosen separately
// in askFill().
constexpr int kSuggestionMinimum = 70;
constexpr const char* kUseKey = "memory/enabled";
constexpr const char* kFillMinimumKey = "memory/fillMinimum";

// Opens the same settings store as the main window, so the memory's keys sit beside the window's
// own.
QSettings memorySettings() {
    return QSettings(QString::fromLatin1(TForm1::kSettingsOrganization),
                     QString::fromLatin1(TForm1::kSettingsApplication));
}

// Which units of `candidate` differ from `original`: those an alignment of least edits
// substitutes or inserts.
std::vector<bool> differingUnits(const std::u16string& original, const std::u16string& candidate) {
    const size_t n = original.size();
    const size_t m = candidate.size();
    // Starting with every unit marked means that candidate units left over when the walk reaches
    // the start of the original count as inserted without further work.
    std::vector<bool> differs(m, true);
    // Long texts are rare in a game; their whole table would cost more than it shows.
    if (n * m > 4'000'000)
        return differs;
    // table[i][j] is the least number of edits between the first i units of the original and the
    // first j of the candidate. Row 0 and column 0 are the distances to an empty text.
    std::vector<std::vector<uint32_t>> table(n + 1, std::vector<uint32_t>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        table[i][0] = static_cast<uint32_t>(i);
    for (size_t j = 0; j <= m; ++j)
        table[0][j] = static_cast<uint32_t>(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            table[i][j] = std::min({table[i - 1][j] + 1, table[i][j - 1] + 1,
                                    table[i - 1][j - 1] + (original[i - 1] != candidate[j - 1])});
        }
    }
    size_t i = n;
    size_t j = m;
    while (i > 0 && j > 0) {
        // A step is taken only where the table shows that it lies on a cheapest path. Equal units
        // are tried first, then substitution, then insertion; the order decides which of several
        // equally cheap alignments is shown.
        if (original[i - 1] == candidate[j - 1] && table[i][j] == table[i - 1][j - 1]) {
            differs[j - 1] = false;
            --i;
            --j;
        } else if (table[i][j] == table[i - 1][j - 1] + 1) {
            --i;
            --j;
        } else if (table[i][j] == table[i][j - 1] + 1) {
            --j;
        } else {
            // A unit missing from the candidate: it has no place there to mark, so only the
            // original's index moves.
            --i;
        }
    }
    return differs;
}

}  // namespace

MemoryUi::MemoryUi(QMainWindow& window, WindowOperations& operations, TranslationSession& session,
                   QPlainTextEdit& translationBox, const StringListFilter& filter, QMenu& editMenu,
                   QMenu& settingsMenu, Hooks hooks)
    : QObject(&window),
      window_(window),
      operations_(operations),
      session_(session),
      translationBox_(translationBox),
      filter_(filter),
      hooks_(std::move(hooks)) {
    pane_ = new QDockWidget(tr("Translation Memory"), &window);
    // QMainWindow saves and restores a dock's place by its object name, so renaming it would lose
    // a layout stored under the old name.
    pane_->setObjectName(QStringLiteral("MemoryPane"));
    list_ = new QTextBrowser(pane_);
    list_->setObjectName(QStringLiteral("MemorySuggestions"));
    // A click on a link must not make the browser navigate, which would replace the suggestions.
    list_->setOpenLinks(false);
    // A click in the pane leaves the keyboard focus where it was, for instance in the translation
    // box.
    list_->setFocusPolicy(Qt::NoFocus);
    pane_->setWidget(list_);
    window.addDockWidget(Qt::BottomDockWidgetArea, pane_);

    editMenu.addSeparator();
    fill_ = editMenu.addAction(tr("Fill From &Memory..."));
    fill_->setObjectName(QStringLiteral("FillFromMemory1"));
    connect(fill_, &QAction::triggered, this, [this] { askFill(); });
    search_ = editMenu.addAction(tr("Searc&h Memory..."));
    search_->setObjectName(QStringLiteral("SearchMemory1"));
    search_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    connect(search_, &QAction::triggered, this, [this] { showSearch(); });

    use_ = settingsMenu.addAction(tr("Use Translation &Memory"));
    use_->setObjectName(QStringLiteral("UseTranslationMemory1"));
    use_->setCheckable(true);
    connect(use_, &QAction::triggered, this, [this](bool used) { setMemoryUsed(used); });

    // The actions appear in no menu; adding them to the window is what makes their shortcuts work.
    // Action n takes suggestion n - 1, matching the Ctrl+n label that render() draws.
    for (int n = 1; n <= static_cast<int>(kSuggestions); ++n) {
        auto* take = new QAction(&window);
        take->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        take->setShortcutContext(Qt::WindowShortcut);
        window.addAction(take);
        connect(take, &QAction::triggered, this,
                [this, n] { useSuggestion(static_cast<size_t>(n - 1)); });
        takeActions_.push_back(take);
    }

    // Delays the "Looking in the memory..." text by 100 ms, so that a quick lookup replaces the
    // old suggestions without a flicker.
    slow_ = new QTimer(this);
    slow_->setSingleShot(true);
    slow_->setInterval(100);
    connect(slow_, &QTimer::timeout, this, [this] {
        if (looking_)
            render();
    });
    // The queued call makes take() run from the event loop of this object's thread, whichever
    // thread delivers the result, so the widgets are touched there only. Qt drops the call if this
    // object is destroyed first.
    lookups_ = std::make_unique<MemoryLookups>([this](MemoryLookupResult result) {
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { take(std::move(result)); },
            Qt::QueuedConnection);
    });

    // With no stored choice the memory is on; setMemoryUsed() must read the key with the same
    // default.
    const bool used = memorySettings().value(QLatin1String(kUseKey), true).toBool();
    use_->setChecked(used);
    {
        // The guard needs its own scope: memory(), called just below, takes the same lock, and a
        // std::mutex must not be locked twice by one thread.
        const std::lock_guard<std::mutex> guard(memoryLock());
        ProgramMemory::setEnabled(used);
    }
    pane_->setVisible(used);
    fill_->setEnabled(used);
    search_->setEnabled(used);
    if (used && memory())
        lookups_->prepare();
    render();
}

MemoryUi::~MemoryUi() = default;

// Gets the program's memory, or null when there is none to use, so callers must check. Takes
// memoryLock() itself and must therefore not be called with it held.
TranslationMemory* MemoryUi::memory() {
    std::string problem;
    TranslationMemory* memory = nullptr;
    {
        const std::lock_guard<std::mutex> guard(memoryLock());
        memory = ProgramMemory::get(problem);
    }
    if (!memory && !problem.empty() && !ProgramMemory::problemSaid()) {
        // Set before the box opens, because the box runs an event loop in which another call could
        // arrive and report the same problem again. take() shares this flag, so the user is told
        // once by either route.
        ProgramMemory::problemSaid() = true;
        operations_.showMessageBox(Problem(ProblemId::NoMemory, {problem}),
                                   Problem(ProblemId::MemoryCaption), MessageIcon::Warning);
    }
    return memory;
}

// Applies the choice to the settings, the shared memory and the widgets, then looks the selected
// line up again, or empties the pane when the memory is off.
void MemoryUi::setMemoryUsed(bool used) {
    // Keeps the menu item right when the call did not come from it. setChecked() does not emit
    // triggered, so this does not call back here.
    use_->setChecked(used);
    if (memorySettings().value(QLatin1String(kUseKey), true).toBool() != used)
        memorySettings().setValue(QLatin1String(kUseKey), used);
    {
        const std::lock_guard<std::mutex> guard(memoryLock());
        ProgramMemory::setEnabled(used);
    }
    if (used && memory())
        lookups_->prepare();
    pane_->setVisible(used);
    fill_->setEnabled(used);
    search_->setEnabled(used);
    showLine(hooks_.selectedLine());
}

// Builds the origin from whichever parts the entry has. File "a.jar", entry "text/menu" and
// position 12 give "a.jar!text/menu:12"; an imported entry becomes "imported from
// a.jar!text/menu:12". A negative position is left out, and the places come last, outside the
// "imported from" wording.
QString MemoryUi::whereOf(const MemoryEntry& entry) {
    QString where = QFileInfo(fromPath(entry.file)).fileName();
    if (!entry.entry.empty())
        where += QLatin1Char('!') + fromText(entry.entry);
    if (entry.position >= 0)
        where += QLatin1Char(':') + QString::number(entry.position);
    if (entry.origin == MemoryOrigin::Imported)
        where = where.isEmpty() ? tr("imported") : tr("imported from %1").arg(where);
    if (!entry.places.empty())
        where += QStringLiteral(" — ") + fromText(entry.places);
    return where;
}

// Returns the candidate as HTML with the units that differ from the original highlighted. Both
// texts are converted first, so that the marks and the loop count the same UTF-16 units.
QString MemoryUi::markedDifferences(const std::string& original, const std::string& candidate) {
    const std::u16string a = utf16FromLineText(original);
    const std::u16string b = utf16FromLineText(candidate);
    const std::vector<bool> differs = differingUnits(a, b);
    QString html;
    bool open = false;
    for (size_t j = 0; j < b.size(); ++j) {
        // A span is opened or closed only where the mark changes, so a run of differing units
        // shares one span; a run that reaches the end is closed after the loop.
        if (differs[j] != open) {
            html += differs[j] ? QStringLiteral("<span style=\"background-color:#ffd27f\">")
                               : QStringLiteral("</span>");
            open = differs[j];
        }
        html += QString(QChar(b[j])).toHtmlEscaped();
    }
    if (open)
        html += QStringLiteral("</span>");
    return html;
}

// Makes `position` the pane's line and asks for its suggestions; -1, a closed session, a position
// past the end or a disabled memory just redraws. The old suggestions are dropped at once though
// still drawn, so a Ctrl+digit pressed meanwhile cannot insert another line's translation.
void MemoryUi::showLine(int position) {
    shownLine_ = position;
    suggestions_.clear();
    ticket_ = 0;
    looking_ = false;
    slow_->stop();
    // Read before the request goes out, so that a save made while the lookup runs still differs
    // from it and followSaves() asks again.
    lookedAfter_ = memorySaves();
    if (position >= 0 && session_.opened() &&
        static_cast<size_t>(position) < session_.items().count() && ProgramMemory::enabled()) {
        const auto line = static_cast<size_t>(position);
        const TranslationUnit& unit = session_.unitAt(line);
        // A fresh number for each request lets take() tell this answer from those to earlier ones.
        ticket_ = ++lastTicket_;
        looking_ = true;
        lookedFor_ = session_.items().text(line);
        lookups_->request({ticket_, lookedFor_, kSuggestionMinimum,
                           MemoryPlace{memoryFileName(session_.fileName()), unit.entryName,
                                       static_cast<int64_t>(line - unit.first)},
                           kSuggestions});
        // What the pane showed stays until the suggestions come, unless they are slow.
        slow_->start();
        return;
    }
    render();
}

// Compares the text as well as the position, since after another file is opened the same position
// may hold a different line.
bool MemoryUi::showsLookedFor() const {
    return shownLine_ >= 0 && session_.opened() &&
           static_cast<size_t>(shownLine_) < session_.items().count() &&
           session_.items().text(static_cast<size_t>(shownLine_)) == lookedFor_;
}

// Repeats the lookup only if the memory was saved to since the last one, so calling it often costs
// little.
void MemoryUi::followSaves() {
    if (memorySaves() != lookedAfter_)
        showLine(shownLine_);
}

void MemoryUi::take(MemoryLookupResult result) {
    if (result.ticket != ticket_ || !looking_)
        return;  // asked for a line no longer shown
    // Cleared before anything below can open a message box, so that neither the timer nor a
    // repeated result treats this lookup as still running.
    looking_ = false;
    slow_->stop();
    // The file may have gone meanwhile (a message box of a failed open lets results in).
    if (!showsLookedFor()) {
        shownLine_ = -1;
        render();
        return;
    }
    // An unreadable memory is reported in a box once; a lesser problem goes to the status note
    // each time, and the matches that came with it are still shown.
    if (result.unreadable) {
        if (!ProgramMemory::problemSaid()) {
            ProgramMemory::problemSaid() = true;
            operations_.showMessageBox(Problem(ProblemId::NoMemory, {result.problem}),
                                       Problem(ProblemId::MemoryCaption), MessageIcon::Warning);
        }
    } else if (!result.problem.empty()) {
        hooks_.note(fromText(result.problem));
    }
    suggestions_ = std::move(result.matches);
    render();
}

// Redraws the whole pane from the current state, starting no lookup. The extra HTML from the
// optional moreHtml hook follows the suggestions or the message, and is left out when the memory
// is off.
void MemoryUi::render() {
    if (!ProgramMemory::enabled()) {
        list_->setHtml(QString());
        return;
    }
    const QString more = hooks_.moreHtml ? hooks_.moreHtml() : QString();
    if (suggestions_.empty()) {
        list_->setHtml(QStringLiteral("<p style=\"color:gray\">%1</p>")
                           .arg(shownLine_ < 0 ? tr("Select a line to see what the memory holds.")
                                : looking_     ? tr("Looking in the memory...")
                                               : tr("The memory holds nothing like this line.")) +
                       more);
        return;
    }
    if (!showsLookedFor()) {
        list_->setHtml(more);  // the suggestions were another line's; the terms are this one's
        return;
    }
    const std::string& original = lookedFor_;
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    for (size_t i = 0; i < suggestions_.size(); ++i) {
        const MemoryMatch& match = suggestions_[i];
        // The texts go into one arg() call, which replaces its placeholders in a single pass.
        // Chained calls would take a "%5" inside a game text for a placeholder. The translation
        // and the origin are escaped here; markedDifferences() has already escaped the original.
        html += QStringLiteral(
                    "<tr><td style=\"color:gray\">Ctrl+%1</td><td><b>%2</b></td><td>%3</td>"
                    "<td>%4</td><td style=\"color:gray\">%5%6</td></tr>")
                    .arg(i + 1)
                    .arg(match.score)
                    .arg(markedDifferences(original, match.entry.original),
                         fromText(match.entry.translation).toHtmlEscaped(),
                         whereOf(match.entry).toHtmlEscaped(),
                         match.entry.reviewed ? QString()
                                              : QStringLiteral(" (%1)").arg(tr("unreviewed")));
    }
    html += QStringLiteral("</table>");
    list_->setHtml(html + more);
}

// Replaces the whole content of the translation box with a suggestion. An index without a
// suggestion, no shown line or a read-only box makes it do nothing, so a spare Ctrl+digit is
// harmless.
void MemoryUi::useSuggestion(size_t index) {
    if (index >= suggestions_.size() || shownLine_ < 0 || translationBox_.isReadOnly())
        return;
    // Taken first: entering the box shows the line again, which looks the line up again.
    const QString taken = fromTextLines(suggestions_[index].entry.translation);
    // Focus first: entering the box from the list fills it from the line.
    translationBox_.setFocus();
    // Editing through a cursor keeps the box's undo history, which setPlainText() would clear, so
    // the user can take the insertion back.
    QTextCursor cursor(translationBox_.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(taken);
    translationBox_.moveCursor(QTextCursor::End);
}

// Fills from matches scoring at least `minScore`, limited to the lines the filter shows, then
// reports the counts and refreshes the pane.
void MemoryUi::fillFromMemory(int minScore) {
    TranslationMemory* memory = this->memory();
    if (!memory || !session_.opened())
        return;
    // Collected before the command runs, as line positions and not rows, so a change in what the
    // filter shows during the command does not alter which lines are offered.
    std::vector<size_t> shown;
    for (int row = 0; row < filter_.rowCount(); ++row)
        shown.push_back(static_cast<size_t>(filter_.lineAt(row)));
    MemoryFill fill;
    QString problem;
    // The error is caught inside the command and kept as text, so the note is given after the
    // command has finished and the lock is free.
    hooks_.runCommand([&] {
        try {
            const std::lock_guard<std::mutex> guard(memoryLock());
            fill = session_.fillFromMemory(*memory, minScore, shown);
        } catch (const MemoryError& error) {
            problem = fromText(error.what());
        }
    });
    if (!problem.isEmpty()) {
        hooks_.note(problem);
        return;
    }
    hooks_.note(tr("Fill From Memory: %1 filled (%2 fuzzy), %3 left")
                    .arg(fill.fills.size())
                    .arg(fill.fuzzy)
                    .arg(fill.left));
    showLine(hooks_.selectedLine());
}

// Asks for the threshold and remembers it for next time; Cancel leaves both the setting and the
// translations alone.
void MemoryUi::askFill() {
    if (!session_.opened())
        return;
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("FillFromMemoryDialog"));
    dialog.setWindowTitle(tr("Fill From Memory"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        tr("Fills every untranslated line shown from the memory and marks it for review. "
           "Lines whose best matches disagree are left."),
        &dialog));
    auto* exact = new QRadioButton(tr("&Exact matches only"), &dialog);
    auto* fuzzy = new QRadioButton(tr("Matches of at &least:"), &dialog);
    auto* minimum = new QSpinBox(&dialog);
    // Stops at 99 because a stored 100 stands for "exact matches only".
    minimum->setRange(50, 99);
    minimum->setSuffix(QStringLiteral(" %"));
    const int saved = memorySettings().value(QLatin1String(kFillMinimumKey), 100).toInt();
    // The box needs a usable start value even when the setting has none: a saved 100 or an
    // out-of-range 30 both show 85, but 100 selects the exact choice and 30 the fuzzy one.
    minimum->setValue(saved >= 50 && saved <= 99 ? saved : 85);
    (saved == 100 ? exact : fuzzy)->setChecked(true);
    // Set by hand because the toggled signal is connected only afterwards and so misses the
    // initial choice.
    minimum->setEnabled(saved != 100);
    connect(fuzzy, &QRadioButton::toggled, minimum, &QSpinBox::setEnabled);
    layout->addWidget(exact);
    auto* row = new QHBoxLayout;
    row->addWidget(fuzzy);
    row->addWidget(minimum);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const int chosen = exact->isChecked() ? 100 : minimum->value();
    if (chosen != saved)
        memorySettings().setValue(QLatin1String(kFillMinimumKey), chosen);
    fillFromMemory(chosen);
}

// Searches originals and translations in a dialog, starting with the selected line's text if there
// is one.
void MemoryUi::showSearch() {
    TranslationMemory* memory = this->memory();
    if (!memory)
        return;
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("SearchMemoryDialog"));
    dialog.setWindowTitle(tr("Search Memory"));
    dialog.resize(720, 420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* field = new QLineEdit(&dialog);
    field->setPlaceholderText(tr("A word or phrase of an original or a translation"));
    auto* find = new QPushButton(tr("&Search"), &dialog);
    find->setDefault(true);
    row->addWidget(field);
    row->addWidget(find);
    layout->addLayout(row);
    auto* results = new QTreeWidget(&dialog);
    results->setObjectName(QStringLiteral("MemoryResults"));
    results->setHeaderLabels({tr("Original"), tr("Translation"), tr("From")});
    results->setRootIsDecorated(false);
    results->setWordWrap(true);
    layout->addWidget(results);
    auto* count = new QLabel(&dialog);
    layout->addWidget(count);
    const int selected = hooks_.selectedLine();
    if (selected >= 0 && session_.opened())
        field->setText(fromText(session_.items().text(static_cast<size_t>(selected))));
    field->selectAll();
    // Capturing locals by reference works because runDialog() below returns only when the dialog
    // is done, so they outlive each call of the search.
    auto run = [&, memory] {
        results->clear();
        if (field->text().isEmpty())
            return;
        std::vector<MemoryEntry> found;
        try {
            const std::lock_guard<std::mutex> guard(memoryLock());
            found = memory->entriesContaining(utf8FromLineText(toText(field->text())), 1000);
        } catch (const MemoryError& error) {
            // The list was already emptied, so a failed search leaves the error in place of the
            // count and no old results beside it.
            count->setText(fromText(error.what()));
            return;
        }
        for (const MemoryEntry& entry : found) {
            results->addTopLevelItem(new QTreeWidgetItem(
                {fromText(entry.original), fromText(entry.translation), whereOf(entry)}));
        }
        count->setText(found.size() == 1 ? tr("1 pair found")
                                         : tr("%1 pairs found").arg(found.size()));
    };
    connect(find, &QPushButton::clicked, &dialog, run);
    connect(field, &QLineEdit::returnPressed, &dialog, run);
    // Searches at once for the selected line; its text stays selected in the field, so typing
    // replaces it.
    if (!field->text().isEmpty())
        run();
    runDialog(dialog);
}

}  // namespace lexorin
