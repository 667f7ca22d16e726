/*
 * Runs modal dialogs through one replaceable runner and turns the model's messages and uncaught
 * exceptions into message boxes that go the same way. An installed ScopedDialogRunner therefore
 * gets those boxes as well as the dialogs passed to runDialog directly.
 */
#include "gui/dialogs.h"

#include <QDialog>
#include <exception>
#include <utility>

#include "gui/problem_texts.h"
#include "gui/window_text.h"
#include "platform/error.h"

namespace lexorin {

namespace {

// Empty at first, which runDialog takes as "use exec()". Returned by reference so that
// ScopedDialogRunner can replace it in place.
DialogRunner& installedRunner() {
    static DialogRunner runner;
    return runner;
}

}  // namespace

int runDialog(QDialog& dialog) {
    const DialogRunner& runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

// The former runner is kept and put back at the end, so scopes may nest as long as they end in
// reverse order.
ScopedDialogRunner::ScopedDialogRunner(DialogRunner runner)
    : previous_(std::exchange(installedRunner(), std::move(runner))) {}

ScopedDialogRunner::~ScopedDialogRunner() {
    installedRunner() = std::move(previous_);
}

QMessageBox::Icon messageBoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

void GuiMessageService::show(const Message& message) {
    // The model's messages come with their problem; the caption is always "Error".
    QMessageBox box(messageBoxIcon(message.icon),
                    message.caption == "Error" ? problemText(Problem(ProblemId::Error))
                                               : fromText(message.caption),
                    messageText(message), QMessageBox::Ok);
    // By default the box guesses the format, and a text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    runDialog(box);
}

std::string errorDisplayText(std::string_view message) {
    std::string text(message);
    // Without the cast, bytes from 0x80 up would be negative where char is signed and get no full
    // stop. "Done" and "Why?" get one, "Done." and "Wait!" do not; an empty text stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void showErrorDisplay(QWidget* owner, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Lexorin"),
                    fromText(errorDisplayText(message.toStdString())), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    runDialog(box);
}

void guarded(QWidget* owner, const std::function<void()>& handler) {
    // Handlers are tried in order: Error comes first because its problem can be put in the
    // interface's language. Something that is neither kind of exception shows an empty text.
    try {
        handler();
    } catch (const Error& error) {
        showErrorDisplay(owner, problemText(error.problem()));
    } catch (const std::exception& error) {
        showErrorDisplay(owner, QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorDisplay(owner, {});
    }
}

}  // namespace lexorin
