// The window's part of a line's review state and note: Edit, Needs Review (Ctrl+U), the filter's
// "Needs Review" choice, and the note field under the translation box, which grows as it is
// typed in. The main window hands it the selected line; it talks to the session itself.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <functional>
#include <initializer_list>
#include <string>

class QAction;
class QToolButton;

namespace lexorin {

class TranslationSession;

/// The note of the selected line: one line high when empty, as high as its text up to a few
/// lines, then it scrolls.
class NoteField final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit NoteField(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The most lines it grows to.
    static constexpr int kMostLines = 6;

  private:
    int heightForLines(int lines) const;
};

class ReviewControls final : public QObject {
    Q_OBJECT

  public:
    /// What it needs of the main window.
    struct Window {
        /// Runs a session command as the window's own commands run (the pending translation
        /// stored first, the window brought up to date after).
        std::function<void(const std::function<void()>&)> runCommand;
        /// The selected line's position, or -1.
        std::function<int()> selectedLine;
        /// A short note in the status bar.
        std::function<void(const QString&)> showNote;
    };

    ReviewControls(TranslationSession& session, Window window, QWidget* parent);

    /// Edit, Needs Review: checked while the selected line needs review.
    QAction* needsReviewAction() const { return needsReview_; }
    /// The filter's choice: only the lines needing review (with "Untranslated Only", either).
    QAction* reviewOnlyAction() const { return reviewOnly_; }
    /// The choice's button beside the filter field.
    QToolButton* reviewOnlyButton() const { return reviewOnlyButton_; }
    NoteField* noteField() const { return note_; }

    /// Ctrl+U works where the focus is in one of `widgets` (the list, the boxes); elsewhere,
    /// in the one-line fields, Qt's own Ctrl+U stays.
    void takeShortcutIn(std::initializer_list<QWidget*> widgets);
    /// The line shown is `line` (-1: none): the action's tick follows it, and the field shows its
    /// note, after storing what was typed for the line it showed before.
    void showLine(int line);
    /// Stores the note typed for the line the field shows; true when it stored one.
    bool storePendingNote();
    /// The window is going: nothing the field does reaches the session any more.
    void detach();

  signals:
    /// A note was stored for line `line`: the list and the title are to follow.
    void noteStored(int line);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void toggleNeedsReview();
    /// The field's text as a note (a line text, "\n" between its lines).
    std::string fieldNote() const;

    TranslationSession& session_;
    Window window_;
    QAction* needsReview_ = nullptr;
    QAction* reviewOnly_ = nullptr;
    QToolButton* reviewOnlyButton_ = nullptr;
    NoteField* note_ = nullptr;
    /// The line whose note the field shows, or -1.
    int noteLine_ = -1;
    bool detached_ = false;
};

}  // namespace lexorin
