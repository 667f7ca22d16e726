/*
 * Finds the glossary's terms in the original text, offers their agreed translations for the
 * translation box, and edits the glossary itself. refreshMatcher fetches the current matcher and
 * hands the same one to the session and the highlighter; showLine then turns the terms found in a
 * line into offers_, which paneHtml lists and insertOffer types by index. The glossary lives in
 * the translation memory, whose one connection is shared, so reads and writes made directly here
 * hold memoryLock. After a write, reload runs through the window's runCommand and the pane is
 * drawn again, so that the offers follow what is stored.
 */
#include "gui/glossary_ui.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "gui/dialogs.h"
#include "gui/window_text.h"
#include "memory/glossary.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "text/line_text.h"
#include "translation/glossary_link.h"
#include "translation/memory_lookups.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// One offer for each of the keys Alt+1 to Alt+9. offers_ itself may be longer; the rest are listed
// without a key.
constexpr size_t kOffers = 9;
// Both joins and splits the translations cell in showGlossary, so the two stay each other's
// reverse.
const QString kTranslationsBetween = QStringLiteral(" | ");

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Trims before converting, so text made only of spaces becomes empty and the checks for empty text
// catch it.
std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

TermHighlighter::TermHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// rehighlight runs highlightBlock over the whole document again; a null matcher thereby clears the
// old marks.
void TermHighlighter::setMatcher(std::shared_ptr<const TermMatcher> matcher) {
    matcher_ = std::move(matcher);
    rehighlight();
}

// Called by Qt for one block at a time, so a term is looked for within a single paragraph.
// Returning early leaves the block without marks, as Qt drops the earlier formats itself.
void TermHighlighter::highlightBlock(const QString& text) {
    if (!matcher_ || matcher_->empty())
        return;
    QTextCharFormat format;
    format.setBackground(QColor(0xcf, 0xe8, 0xff));
    format.setFontUnderline(true);
    // A view of the block's own UTF-16 units without a copy, good only while `text` lives.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<size_t>(text.size()));
    for (const TermMatcher::Occurrence& found : matcher_->termsIn(units)) {
        format.setToolTip(fromUtf8(matcher_->terms()[found.term].source));
        // setFormat takes a start and a length: an occurrence from 4 to 9 marks 5 units from 4.
        setFormat(static_cast<int>(found.begin), static_cast<int>(found.end - found.begin), format);
    }
}

// Builds the highlighter and the actions first and calls reload last, since reload uses them all.
// reload asks hooks_.selectedLine, so the window must be able to answer while this constructor
// runs.
GlossaryUi::GlossaryUi(QMainWindow& window, WindowOperations& operations,
                       TranslationSession& session, QPlainTextEdit& originalBox,
                       QPlainTextEdit& translationBox, QMenu& editMenu, Hooks hooks)
    : QObject(&window),
      window_(window),
      operations_(operations),
      session_(session),
      originalBox_(originalBox),
      translationBox_(translationBox),
      hooks_(std::move(hooks)) {
    // The document becomes the highlighter's parent and deletes it.
    highlighter_ = new TermHighlighter(originalBox_.document());

    editMenu.addSeparator();
    add_ = editMenu.addAction(tr("Add to Glossar&y..."));
    add_->setObjectName(QStringLiteral("AddToGlossary1"));
    add_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    connect(add_, &QAction::triggered, this, [this] { askAdd(); });
    edit_ = editMenu.addAction(tr("Glossary..."));
    edit_->setObjectName(QStringLiteral("Glossary1"));
    connect(edit_, &QAction::triggered, this, [this] { showGlossary(); });
    differs_ = editMenu.addAction(tr("Differs on Purpose"));
    differs_->setObjectName(QStringLiteral("DiffersOnPurpose1"));
    differs_->setCheckable(true);
    differs_->setToolTip(
        tr("This translation differs from those of the same original on purpose: the "
           "consistency check leaves it out"));
    connect(differs_, &QAction::triggered, this, [this] { toggleDiffers(); });

    // These actions are in no menu; adding them to the window is what makes their shortcuts work.
    // The key counts from 1 and the offer from 0: Alt+3 inserts offers_[2].
    for (int n = 1; n <= static_cast<int>(kOffers); ++n) {
        auto* insert = new QAction(&window);
        insert->setObjectName(QStringLiteral("InsertGlossaryTerm%1").arg(n));
        insert->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + n)));
        insert->setShortcutContext(Qt::WindowShortcut);
        window.addAction(insert);
        connect(insert, &QAction::triggered, this,
                [this, n] { insertOffer(static_cast<size_t>(n - 1)); });
        insertActions_.push_back(insert);
    }
    reload();
}

GlossaryUi::~GlossaryUi() = default;

// Null when the memory cannot be had, after the reason was noted: an empty problem means it is
// turned off, any other text says what failed. Callers only have to return.
Glossary* GlossaryUi::glossary() {
    std::string problem;
    TranslationMemory* memory = ProgramMemory::get(problem);
    if (!memory) {
        hooks_.note(problem.empty() ? tr("The glossary is kept in the translation memory, which "
                                         "is turned off (Settings, Use Translation Memory).")
                                    : fromText(problem));
        return nullptr;
    }
    return &memory->glossary();
}

// The matcher goes first, because the offers hold copies of its terms and are made anew from it.
void GlossaryUi::reload() {
    refreshMatcher();
    showLine(hooks_.selectedLine());
}

// Returns whether the matcher was replaced. A busy memory keeps the one in use, and the same
// object coming back means nothing changed, which saves highlighting the document again on each
// move between lines.
bool GlossaryUi::refreshMatcher(bool waitForMemory) {
    std::string problem;
    bool busy = false;
    std::shared_ptr<const TermMatcher> fresh =
        waitForMemory ? programGlossary(problem) : programGlossaryUnlessBusy(problem, busy);
    if (busy || fresh == matcher_)
        return false;
    matcher_ = std::move(fresh);
    // The session and the highlighter get the matcher together, so that both go by the same
    // glossary.
    session_.setGlossary(matcher_);
    highlighter_->setMatcher(matcher_);
    return true;
}

void GlossaryUi::showLine(int line) {
    // Another program may have changed the glossary since; moving between lines never waits
    // for the memory's lookups, the next line looks again.
    refreshMatcher(false);
    // Set even when there is nothing to offer, since insertOffer refuses to type while it is
    // negative.
    shownLine_ = line;
    offers_.clear();
    if (line >= 0 && matcher_ && session_.opened() &&
        static_cast<size_t>(line) < session_.items().count()) {
        const std::u16string original =
            utf16FromLineText(session_.items().text(static_cast<size_t>(line)));
        // A term found several times in the line is offered once, at the place of its first
        // occurrence. One with two translations gives two offers in a row, each with its own key
        // while keys last.
        std::vector<size_t> listed;
        for (const TermMatcher::Occurrence& found : matcher_->termsIn(original)) {
            if (std::ranges::find(listed, found.term) != listed.end())
                continue;
            listed.push_back(found.term);
            const AgreedTerm& term = matcher_->terms()[found.term];
            for (const std::string& translation : term.translations)
                offers_.push_back({term.source, translation, term.note});
        }
    }
    enableActions(line);
}

// Adding and editing need only the memory to be turned on; the mark for a purposeful difference
// needs a line of an open session.
void GlossaryUi::enableActions(int line) {
    const bool used = ProgramMemory::enabled();
    add_->setEnabled(used);
    edit_->setEnabled(used);
    const bool onLine =
        line >= 0 && session_.opened() && static_cast<size_t>(line) < session_.items().count();
    differs_->setEnabled(onLine);
    // onLine is tested first so that the record is not read for a line out of range. setChecked
    // does not send triggered, so showing the mark does not toggle it.
    differs_->setChecked(onLine &&
                         session_.items().record(static_cast<size_t>(line)).differsOnPurpose);
}

// The shortcuts stay active whatever the line offers, so a key beyond the offers does nothing.
void GlossaryUi::insertOffer(size_t index) {
    if (index >= offers_.size() || shownLine_ < 0 || translationBox_.isReadOnly())
        return;
    // Read before setFocus, which would make it false in every case. Coming from elsewhere, the
    // translation goes to the end of the text; with the focus already in the box it goes to the
    // cursor and replaces the selection.
    const bool entering = !translationBox_.hasFocus();
    // Focus first: entering the box from the list fills it from the line.
    translationBox_.setFocus();
    if (entering)
        translationBox_.moveCursor(QTextCursor::End);
    translationBox_.textCursor().insertText(fromUtf8(offers_[index].translation));
}

// Empty when there are no offers, so the pane gets no bare heading.
QString GlossaryUi::paneHtml() const {
    if (offers_.empty())
        return {};
    QString html = QStringLiteral(
                       "<p style=\"margin-top:6px\"><b>%1</b></p>"
                       "<table cellspacing=\"0\" cellpadding=\"3\">")
                       .arg(tr("Glossary").toHtmlEscaped());
    for (size_t i = 0; i < offers_.size(); ++i) {
        const Offer& offer = offers_[i];
        // The four texts go in with one arg call, which replaces all places in a single pass: a
        // "%2" inside a term is then not taken for a place. They are escaped because a term or
        // note may hold "<" or "&".
        html += QStringLiteral(
                    "<tr><td style=\"color:gray\">%1</td><td>%2</td><td><b>%3</b></td>"
                    "<td style=\"color:gray\">%4</td></tr>")
                    .arg(i < kOffers ? QStringLiteral("Alt+%1").arg(i + 1) : QString(),
                         fromUtf8(offer.source).toHtmlEscaped(),
                         fromUtf8(offer.translation).toHtmlEscaped(),
                         fromUtf8(offer.note).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

// Returns false when nothing could be stored, with the reason noted; a translation the glossary
// holds already still counts as success.
bool GlossaryUi::addTerm(const QString& source, const QString& target, const QString& note) {
    Glossary* glossary = this->glossary();
    if (!glossary)
        return false;
    try {
        // A blank note is passed as no note at all, not as an empty one.
        const std::optional<std::string> kept =
            note.trimmed().isEmpty() ? std::nullopt : std::optional(toUtf8(note));
        // Declared outside the block so that the lock covers the write alone and is released
        // before reload asks for the glossary again.
        Glossary::Added added;
        {
            const std::lock_guard<std::mutex> guard(memoryLock());  // one connection, shared
            added = glossary->add(toUtf8(source), toUtf8(target), kept);
        }
        hooks_.note(added == Glossary::Added::NewTerm ? tr("Glossary: \"%1\" added").arg(source)
                    : added == Glossary::Added::NewTranslation
                        ? tr("Glossary: \"%1\" added to \"%2\"").arg(target, source)
                        : tr("Glossary: \"%1\" holds \"%2\" already").arg(source, target));
    } catch (const std::invalid_argument&) {
        hooks_.note(tr("A glossary term needs a source and a translation."));
        return false;
    } catch (const std::exception& error) {
        hooks_.note(fromText(error.what()));
        return false;
    }
    // The new term may occur in the line on screen, so its offers are made again before the pane
    // is drawn.
    hooks_.runCommand([this] { reload(); });
    hooks_.refreshPane();
    return true;
}

// The glossary is asked for before the dialog opens, so that nobody fills in a term that has
// nowhere to go; addTerm asks for it again.
void GlossaryUi::askAdd() {
    if (!glossary())
        return;
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("AddToGlossaryDialog"));
    dialog.setWindowTitle(tr("Add to Glossary"));
    auto* layout = new QFormLayout(&dialog);
    // Text selected in the two boxes is the first guess for the term and its translation.
    auto* source = new QLineEdit(originalBox_.textCursor().selectedText().trimmed(), &dialog);
    source->setObjectName(QStringLiteral("GlossarySource"));
    auto* target = new QLineEdit(translationBox_.textCursor().selectedText().trimmed(), &dialog);
    target->setObjectName(QStringLiteral("GlossaryTarget"));
    auto* note = new QLineEdit(&dialog);
    note->setObjectName(QStringLiteral("GlossaryNote"));
    layout->addRow(tr("&Term:"), source);
    layout->addRow(tr("T&ranslation:"), target);
    layout->addRow(tr("&Note:"), note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (runDialog(dialog) == QDialog::Accepted)
        addTerm(source->text(), target->text(), note->text());
}

// Edits a copy of the glossary in a table and, on OK, compares the rows with that copy to find
// what to remove and what to write. Cancel leaves the glossary as it was.
void GlossaryUi::showGlossary() {
    Glossary* glossary = this->glossary();
    if (!glossary)
        return;
    // The lock is held while the terms are read and not while the dialog is open, which could keep
    // other users of the memory waiting for as long as the user likes.
    std::vector<GlossaryTerm> terms;
    try {
        const std::lock_guard<std::mutex> guard(memoryLock());  // one connection, shared
        terms = glossary->terms();
    } catch (const std::exception& error) {
        hooks_.note(fromText(error.what()));
        return;
    }
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("GlossaryDialog"));
    dialog.setWindowTitle(tr("Glossary"));
    dialog.resize(720, 420);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Several agreed translations of a term go in one cell, with "
                                    "\" | \" between them."),
                                 &dialog));
    auto* table = new QTableWidget(static_cast<int>(terms.size()), 3, &dialog);
    table->setObjectName(QStringLiteral("GlossaryTable"));
    table->setHorizontalHeaderLabels({tr("Term"), tr("Translations"), tr("Note")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    for (size_t row = 0; row < terms.size(); ++row) {
        const GlossaryTerm& term = terms[row];
        QStringList translations;
        for (const std::string& text : term.translations)
            translations << fromUtf8(text);
        auto* source = new QTableWidgetItem(fromUtf8(term.source));
        // The id ties the row to its stored term, so a term whose text was edited is still known
        // as the same one.
        source->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(term.id));
        table->setItem(static_cast<int>(row), 0, source);
        table->setItem(static_cast<int>(row), 1,
                       new QTableWidgetItem(translations.join(kTranslationsBetween)));
        table->setItem(static_cast<int>(row), 2, new QTableWidgetItem(fromUtf8(term.note)));
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    auto* row = new QHBoxLayout;
    auto* addRow = new QPushButton(tr("&New Term"), &dialog);
    auto* removeRow = new QPushButton(tr("&Delete"), &dialog);
    removeRow->setObjectName(QStringLiteral("DeleteTerm"));
    row->addWidget(addRow);
    row->addWidget(removeRow);
    row->addStretch();
    layout->addLayout(row);
    connect(addRow, &QPushButton::clicked, &dialog, [table] {
        const int at = table->rowCount();
        table->insertRow(at);
        auto* source = new QTableWidgetItem;
        // An id of 0 marks a row that is not stored yet.
        source->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
        table->setItem(at, 0, source);
        table->setItem(at, 1, new QTableWidgetItem);
        table->setItem(at, 2, new QTableWidgetItem);
        table->setCurrentCell(at, 0);
        table->editItem(source);
    });
    // Only the table's row goes; the stored term is removed after OK, when its id is found in no
    // row.
    connect(removeRow, &QPushButton::clicked, &dialog, [table] {
        if (table->currentRow() >= 0)
            table->removeRow(table->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    std::map<int64_t, GlossaryTerm> before;
    for (const GlossaryTerm& term : terms)
        before.emplace(term.id, term);
    std::vector<GlossaryTerm> after;
    for (int at = 0; at < table->rowCount(); ++at) {
        // A cell without an item reads as empty text.
        auto text = [&](int column) {
            const QTableWidgetItem* item = table->item(at, column);
            return item ? item->text() : QString();
        };
        GlossaryTerm term;
        const QTableWidgetItem* source = table->item(at, 0);
        term.id = source ? source->data(Qt::UserRole).toLongLong() : 0;
        term.source = toUtf8(text(0));
        // Split as the cell was joined, so that a translation holding a bar stays whole.
        for (const QString& translation : text(1).split(kTranslationsBetween)) {
            // Empty pieces are dropped: "sword | blade | " gives two translations, not three.
            if (!translation.trimmed().isEmpty())
                term.translations.push_back(toUtf8(translation));
        }
        term.note = toUtf8(text(2));
        // Only new rows are skipped when incomplete. Leaving out a stored one here would make its
        // id look missing and have the term removed below.
        if (term.id == 0 && (term.source.empty() || term.translations.empty()))
            continue;
        after.push_back(std::move(term));
    }
    // Terms that were read at the start and whose id no row holds any more.
    std::vector<int64_t> removed;
    for (const auto& [id, term] : before) {
        if (std::ranges::none_of(after, [id](const GlossaryTerm& kept) { return kept.id == id; }))
            removed.push_back(id);
    }
    // New rows, whose id 0 is not among those read, and rows that differ from what was read.
    // Untouched rows are not written, which keeps the update to what the user did.
    std::vector<GlossaryTerm> changed;
    for (GlossaryTerm& term : after) {
        auto old = before.find(term.id);
        if (old == before.end() || !(old->second == term))
            changed.push_back(std::move(term));
    }
    try {
        // All or nothing: a table that lists one term twice changes nothing.
        const std::lock_guard<std::mutex> guard(memoryLock());  // one connection, shared
        glossary->update(removed, changed);
    } catch (const std::invalid_argument&) {
        hooks_.note(
            tr("The glossary holds that term already; each term is listed once. Nothing "
               "was changed."));
    } catch (const std::exception& error) {
        hooks_.note(fromText(error.what()));
    }
    // Runs after a failed update too, so the window shows what is stored and not what was typed.
    hooks_.runCommand([this] { reload(); });
    hooks_.refreshPane();
}

// Clicking a checkable action flips its mark by itself, before the session has changed;
// enableActions sets it again from the line's record, so the mark tells what the session holds.
void GlossaryUi::toggleDiffers() {
    const int line = hooks_.selectedLine();
    if (line < 0)
        return;
    hooks_.runCommand([this, line] { session_.toggleDiffersOnPurpose(static_cast<size_t>(line)); });
    enableActions(line);
}

}  // namespace lexorin
