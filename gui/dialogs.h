// How the window runs its modal dialogs, shows the model's messages and displays uncaught errors.
#pragma once

#include <QMessageBox>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message_service.h"

class QDialog;
class QWidget;

namespace lexorin {

/// Runs a modal dialog and returns its result; QDialog::exec unless a runner is installed.
int runDialog(QDialog& dialog);

using DialogRunner = std::function<int(QDialog&)>;

/// Runs every dialog through `runner` for the lifetime of this object (tests answer dialogs so).
class ScopedDialogRunner {
  public:
    explicit ScopedDialogRunner(DialogRunner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

  private:
    DialogRunner previous_;
};

QMessageBox::Icon messageBoxIcon(MessageIcon icon);

/// Shows the messages of the model and the platform as message boxes that no window owns.
class GuiMessageService final : public MessageService {
  public:
    void show(const Message& message) override;
};

/// The text the error display shows: "." added when the last character's code is above ".".
std::string errorDisplayText(std::string_view message);

/// The application's error display: caption "Lexorin", the error icon and OK; `message` in the
/// interface's language.
void showErrorDisplay(QWidget* owner, const QString& message);

/// Runs a handler so that no exception leaves it: the error display shows what it throws.
void guarded(QWidget* owner, const std::function<void()>& handler);

}  // namespace lexorin
