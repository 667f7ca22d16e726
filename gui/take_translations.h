// File, Take Translations From: the open file takes the translations of another build of the
// game (another phone's, another version's), as one step to undo, and a dialog then says what
// was matched and lists the lines left ambiguous, new and gone.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>

#include "translation/migration.h"

class QAction;
class QLabel;
class QTreeWidget;

namespace lexorin {

class TranslationSession;

/// What a migration did: its summary line, then each ambiguous, new and gone line.
class MigrationDialog final : public QDialog {
    Q_OBJECT

  public:
    MigrationDialog(const MigrationReport& report, const QString& from, QWidget* parent);

    QLabel* summary() const { return summary_; }
    QTreeWidget* lines() const { return lines_; }

  private:
    QLabel* summary_ = nullptr;
    QTreeWidget* lines_ = nullptr;
};

class TakeTranslations final : public QObject {
    Q_OBJECT

  public:
    /// What it needs of the main window.
    struct Window {
        /// Runs a session command as the window's own commands run (the pending translation
        /// stored first, the window brought up to date after).
        std::function<void(const std::function<void()>&)> runCommand;
        /// The folder the file dialog starts in.
        std::function<QString()> startFolder;
    };

    TakeTranslations(TranslationSession& session, Window window, QWidget* parent);

    /// File, Take Translations From...
    QAction* action() const { return action_; }

  private:
    void takeTranslations();

    TranslationSession& session_;
    Window window_;
    QWidget* parent_;
    QAction* action_ = nullptr;
};

}  // namespace lexorin
