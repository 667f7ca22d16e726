// The session's modal questions and choices as the window asks them: message boxes owned by the
// window with the session's messages in the interface's language, and the file dialogs (open,
// save, PO), which start where the user last was.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "translation/translation_session.h"

class QWidget;

namespace lexorin {

class RecentFiles;

class SessionDialogs {
    Q_DECLARE_TR_FUNCTIONS(lexorin::SessionDialogs)

  public:
    SessionDialogs(QWidget* owner, const TranslationSession& session,
                   const RecentFiles& recentFiles);

    Answer askYesNoCancel(const Problem& text, const Problem& caption);
    void showMessageBox(const Problem& text, const Problem& caption, MessageIcon icon);
    /// The open dialog, unless a path was given to open (openPath).
    std::optional<std::string> chooseOpenFile();
    std::optional<std::string> chooseSaveFile(FileKind kind);
    std::optional<std::string> choosePoFile(PoDirection direction, const std::string& suggested);
    void showPoSummary(const Problem& summary, const std::vector<Problem>& details);

    /// The next open takes `path` as the open dialog's answer, without showing it.
    void openPath(std::optional<std::string> path) { pendingOpenPath_ = std::move(path); }
    /// The file the user chose in the running open (a .jad, not its archive), if any.
    const std::optional<std::string>& chosenOpen() const { return chosenOpen_; }

    /// An open the window runs, for as long as it lives: the messages of the class model and
    /// the archive reader pass through it on their way to the user, so that the open's failure
    /// can name the file and the reason.
    class OpenReport final : public MessageService {
      public:
        explicit OpenReport(SessionDialogs& dialogs);
        ~OpenReport() override;
        OpenReport(const OpenReport&) = delete;
        OpenReport& operator=(const OpenReport&) = delete;

        void show(const Message& message) override;

      private:
        friend class SessionDialogs;
        SessionDialogs& dialogs_;
        MessageService& next_;
        ScopedMessageService scope_;
        std::optional<Problem> reason_;
    };

  private:
    /// What the open's failure box adds below its described text: the file and the reason.
    QString openFailureDetail(const Problem& text) const;

    /// The open dialog, or the save dialog for a file of `kind` when `save`.
    std::optional<std::string> chooseFile(bool save, FileKind kind);

    QWidget* owner_;
    const TranslationSession& session_;
    const RecentFiles& recentFiles_;
    // A path to give the next open as the open dialog's answer.
    std::optional<std::string> pendingOpenPath_;
    std::optional<std::string> chosenOpen_;
    const OpenReport* report_ = nullptr;
};

}  // namespace lexorin
