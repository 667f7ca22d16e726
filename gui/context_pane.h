// The pane under the boxes that tells where the selected line's text is used: each place that
// loads it (class, method, bytecode offset) with the texts the same method loads just before
// and after it, so the pieces of one sentence read together. A neighbour is a link to its line.
#pragma once

#include <QTextBrowser>

namespace lexorin {

class TranslationSession;

class ContextPane final : public QTextBrowser {
    Q_OBJECT

  public:
    ContextPane(const TranslationSession& session, QWidget* parent = nullptr);

    /// Shows the uses of line `position` of the session's list; the placeholder for -1. The
    /// line's class is worked out when one of its lines is first shown.
    void showLine(int position);
    /// The line shown, or -1.
    int shownLine() const { return shown_; }

  signals:
    /// A neighbour was clicked: its position in the session's list.
    void lineActivated(int position);

  private:
    /// One line's text as the pane shows it: quoted, marked as in the list, cut when long;
    /// a link to the line when `link`, green when translated.
    QString lineText(size_t position, bool link) const;

    const TranslationSession& session_;
    int shown_ = -1;
};

}  // namespace lexorin
