#include "gui/string_editor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "gui/window_text.h"

namespace lexorin {

namespace {

// Whether a move of the focus into or out of the translation box is the user's: one to or from
// a menu, a dialog or another window is not.
bool isUsersFocusMove(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

}  // namespace

StringEditor::StringEditor(QPlainTextEdit* source, QPlainTextEdit* translation)
    : source_(source), translation_(translation) {
    translation_->installEventFilter(this);
}

StringEditor::~StringEditor() {
    translation_->removeEventFilter(this);
}

void StringEditor::show(const std::string& source, const std::string& translation) {
    source_->setPlainText(fromTextLines(source));
    translation_->setPlainText(fromTextLines(translation));
    translation_->document()->setModified(false);
    shown_ = translation;
}

std::string StringEditor::typed() const {
    // Unedited, the box gives back exactly what it was filled with, whatever its line breaks.
    if (!translation_->document()->isModified())
        return shown_;
    // The document's own characters: its plain-text form would turn no-break spaces into
    // blanks. Its blocks are the lines; a line separator (Shift+Enter) is a line break too.
    QString text;
    const QTextDocument* document = translation_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += u'\n';
        text += block.text();
    }
    text.replace(QChar::LineSeparator, u'\n');
    return toTextLines(text);
}

std::string StringEditor::current(const std::string& stored) const {
    if (translation_->document()->isModified())
        return typed();
    return stored;
}

bool StringEditor::typing() const {
    return translation_->window()->focusWidget() == translation_ && translation_->isEnabled();
}

bool StringEditor::storePending() {
    if (!typing())
        return false;
    emit left();
    return true;
}

void StringEditor::restore() {
    const QString held = fromTextLines(shown_);
    if (translation_->toPlainText() != held) {
        QTextCursor cursor(translation_->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(held);
        translation_->setTextCursor(cursor);
    }
    // Unedited again: leaving the box stores nothing.
    translation_->document()->setModified(false);
    emit restored();
}

bool StringEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != translation_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && commandDepth_ == 0) {
        // Only a move to another control of this window leaves the box; opening a menu, a
        // dialog or another window does not.
        if (isUsersFocusMove(event))
            emit left();
    } else if (event->type() == QEvent::FocusIn && commandDepth_ == 0) {
        // However the box is entered (Enter, Tab, a click), it first shows the selected line
        // as selecting it does: leaving the box emptied it, and leaving it again unchanged must
        // not store that empty text. Coming back from a menu or a dialog keeps what is typed.
        if (isUsersFocusMove(event))
            emit entered();
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
               static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        restore();
        return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The box undoes its own typing; with none to undo (or redo), Ctrl+Z (Ctrl+Y) undoes
        // (redoes) the last change to the translations.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) && !translation_->document()->isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !translation_->document()->isRedoAvailable())) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lexorin
