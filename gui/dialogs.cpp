#include "gui/dialogs.h"

#include <QDialog>
#include <exception>
#include <utility>

#include "gui/message_texts.h"
#include "gui/window_text.h"

namespace lexorin {

namespace {

DialogRunner& installedRunner() {
    static DialogRunner runner;
    return runner;
}

}  // namespace

int runDialog(QDialog& dialog) {
    const DialogRunner& runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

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
    QMessageBox box(messageBoxIcon(message.icon), translatedMessage(fromText(message.caption)),
                    translatedMessage(fromText(message.text)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    runDialog(box);
}

std::string errorDisplayText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void showErrorDisplay(QWidget* owner, std::string_view message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Lexorin"),
                    translatedMessage(fromText(errorDisplayText(message))), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    runDialog(box);
}

void guarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorDisplay(owner, error.what());
    } catch (...) {
        showErrorDisplay(owner, {});
    }
}

}  // namespace lexorin
