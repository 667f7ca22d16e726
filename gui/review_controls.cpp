/*
 * Ties the review mark and the note of a line to the translation session. showLine() brings the
 * action and the field to a line's record; typed text then stays in the field, its document's
 * modified flag telling that it is pending. storePendingNote() hands it to the session when the
 * field loses the focus or another line is shown. After detach() neither of the two touches the
 * session.
 */
#include "gui/review_controls.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "gui/window_text.h"
#include "translation/translation_session.h"

namespace lexorin {

NoteField::NoteField(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("NoteField"));
    setPlaceholderText(tr("Note for the translator or the reviewer"));
    setToolTip(
        tr("A note on this line, kept in the side file and exported to PO files as a "
           "translator comment. A filter beginning with # finds the lines by their notes."));
    setTabChangesFocus(true);
    // Reached by a click: the Tab key still goes between the list and the translation box.
    setFocusPolicy(Qt::ClickFocus);
    // With a fixed height policy a layout takes the height from sizeHint(), and asks for it again
    // after updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // As the text grows or shrinks, so does the field.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
}

int NoteField::heightForLines(int lines) const {
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() +
           2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth() + margins.top() +
           margins.bottom();
}

QSize NoteField::sizeHint() const {
    // Wrapped lines count: the layout knows them once the field has its width.
    const int laidOut = static_cast<int>(document()->documentLayout()->documentSize().height());
    // The plain text layout gives its height in lines, not pixels, so it compares with the block
    // count: two paragraphs, one wrapped into three lines, give max(4, 2) = 4. An empty field
    // still gets one line.
    const int lines = std::clamp(std::max(laidOut, document()->blockCount()), 1, kMostLines);
    return {QPlainTextEdit::sizeHint().width(), heightForLines(lines)};
}

QSize NoteField::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), heightForLines(1)};
}

ReviewControls::ReviewControls(TranslationSession& session, Window window, QWidget* parent)
    : QObject(parent), session_(session), window_(std::move(window)) {
    needsReview_ = new QAction(tr("Needs Re&view"), this);
    needsReview_->setObjectName(QStringLiteral("NeedsReview1"));
    needsReview_->setCheckable(true);
    needsReview_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    needsReview_->setToolTip(tr("Mark the selected line's translation for a second look"));
    // triggered comes from the user's choice, not from setChecked(), so showLine() can set the
    // mark without toggling the record.
    connect(needsReview_, &QAction::triggered, this, [this] { toggleNeedsReview(); });

    reviewOnly_ = new QAction(tr("&Needs Review"), this);
    reviewOnly_->setObjectName(QStringLiteral("NeedsReviewOnly1"));
    reviewOnly_->setCheckable(true);
    reviewOnly_->setToolTip(tr("Show only the lines whose translation needs review"));

    reviewOnlyButton_ = new QToolButton(parent);
    reviewOnlyButton_->setObjectName(QStringLiteral("NeedsReviewOnlyButton"));
    reviewOnlyButton_->setDefaultAction(reviewOnly_);
    reviewOnlyButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    reviewOnlyButton_->setFocusPolicy(Qt::NoFocus);

    note_ = new NoteField(parent);
    // Nothing can be typed until showLine() has a line to keep the note for.
    note_->setReadOnly(true);
    note_->installEventFilter(this);
}

void ReviewControls::takeShortcutIn(std::initializer_list<QWidget*> widgets) {
    // The shortcut works only while one of the given widgets has the focus, so each of them needs
    // the action added.
    needsReview_->setShortcutContext(Qt::WidgetShortcut);
    for (QWidget* widget : widgets)
        widget->addAction(needsReview_);
}

void ReviewControls::showLine(int line) {
    if (detached_)
        return;
    // A closed session or an index past the end counts as no line, -1, which empties the field and
    // makes it read-only.
    if (!session_.opened() || line >= static_cast<int>(session_.items().count()))
        line = -1;
    // What was typed belongs to the line the field showed.
    if (line != noteLine_)
        storePendingNote();
    // Looked up after the pending note is stored, so the record is read as it stands after that.
    const data* record = line >= 0 ? &session_.items().record(static_cast<size_t>(line)) : nullptr;
    needsReview_->setEnabled(session_.opened());
    needsReview_->setChecked(record && record->needsReview && !record->translation.empty());
    note_->setReadOnly(!record);
    if (line != noteLine_ || !note_->document()->isModified()) {
        const QString text = record ? fromText(record->note) : QString();
        // Setting equal text would still reset the cursor and the undo history.
        if (note_->toPlainText() != text)
            note_->setPlainText(text);
        note_->document()->setModified(false);
        noteLine_ = line;
    }
}

std::string ReviewControls::fieldNote() const {
    return toText(note_->toPlainText());
}

// True only when the session was given a changed note; noteLine_, not the current selection, says
// whose it is.
bool ReviewControls::storePendingNote() {
    if (detached_ || noteLine_ < 0 || !note_->document()->isModified() || !session_.opened())
        return false;
    const int line = noteLine_;
    // Cleared before the session and the signal's receivers run, so a call back into showLine() or
    // here finds nothing pending.
    note_->document()->setModified(false);
    if (line >= static_cast<int>(session_.items().count()))
        return false;
    const std::string note = fieldNote();
    // Text edited and then put back as it was is not stored, and no signal goes out.
    if (note == session_.items().record(static_cast<size_t>(line)).note)
        return false;
    session_.storeNote(static_cast<size_t>(line), note);
    emit noteStored(line);
    return true;
}

void ReviewControls::detach() {
    detached_ = true;
    note_->removeEventFilter(this);
}

bool ReviewControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == note_ && event->type() == QEvent::FocusOut) {
        // A menu or a dialog opened over the field is no leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason)
            storePendingNote();
    }
    // The event is only watched: the field still gets its focus change.
    return QObject::eventFilter(watched, event);
}

void ReviewControls::toggleNeedsReview() {
    int line = -1;
    bool translated = false;
    bool toggled = false;
    // The lambda fills the locals by reference and the code below reads them, so runCommand must
    // have run it by the time it returns.
    window_.runCommand([&] {
        line = window_.selectedLine();
        if (line < 0)
            return;
        translated = !session_.items().record(static_cast<size_t>(line)).translation.empty();
        toggled = session_.toggleNeedsReview(static_cast<size_t>(line));
    });
    // The session is checked again, since the record read below needs it open after the command.
    if (!session_.opened())
        return;
    if (line < 0) {
        window_.showNote(tr("Select a translated line first."));
    } else if (!translated) {
        window_.showNote(tr("Only a translated line can need review."));
    } else if (toggled) {
        const bool needsReview = session_.items().record(static_cast<size_t>(line)).needsReview;
        window_.showNote(needsReview ? tr("Line %1 needs review.").arg(line + 1)
                                     : tr("Line %1 no longer needs review.").arg(line + 1));
    }
    // Triggering a checkable action has already flipped its check mark; this sets it back to what
    // the record says, as when no line was selected or the line has no translation.
    showLine(window_.selectedLine());
}

}  // namespace lexorin
