// The window's side of the glossary: the terms highlighted in the original box, their agreed
// translations listed in the memory's pane under its suggestions (Alt+1 … Alt+9 insert
// translation N at the cursor), Edit, Add to Glossary (the original box's selection as the term,
// the translation box's as its translation), Edit, Glossary (list, edit, delete), and Edit,
// Differs on Purpose for the consistency check. The glossary lives in the memory's database, so
// Settings, Use Translation Memory turns it off with the memory.
#pragma once

#include <QObject>
#include <QString>
#include <QSyntaxHighlighter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/glossary_terms.h"

class QAction;
class QMainWindow;
class QMenu;
class QPlainTextEdit;

namespace lexorin {

class Glossary;
class TranslationSession;
class WindowOperations;

/// Marks the glossary's terms in the original box.
class TermHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit TermHighlighter(QTextDocument* document);
    void setMatcher(std::shared_ptr<const TermMatcher> matcher);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::shared_ptr<const TermMatcher> matcher_;
};

class GlossaryUi : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        /// Runs a session command as the window's own commands run.
        std::function<void(const std::function<void()>&)> runCommand;
        std::function<void(const QString&)> note;
        std::function<int()> selectedLine;
        /// The pane listing the terms is to show them again.
        std::function<void()> refreshPane;
    };

    /// Adds its commands to `editMenu` and marks the terms in `originalBox`.
    GlossaryUi(QMainWindow& window, WindowOperations& operations, TranslationSession& session,
               QPlainTextEdit& originalBox, QPlainTextEdit& translationBox, QMenu& editMenu,
               Hooks hooks);
    ~GlossaryUi() override;

    /// The line shown is `line` (-1: none): its terms and their translations are listed.
    void showLine(int line);
    /// The actions follow the line shown and whether the glossary can be used.
    void enableActions(int line);

    /// One agreed translation offered for the line shown: Alt+N takes the N-th.
    struct Offer {
        std::string source;
        std::string translation;
        std::string note;
    };
    const std::vector<Offer>& offers() const { return offers_; }
    /// Inserts offer `index` (0 for Alt+1) at the translation box's cursor, as typing would.
    void insertOffer(size_t index);
    /// The offers as rich text for the memory's pane; empty when there are none.
    QString paneHtml() const;

    /// Adds `target` to the term `source` (with `note` when not empty) and brings the marks and
    /// the pane up to date; false (after saying why) when the glossary cannot be used.
    bool addTerm(const QString& source, const QString& target, const QString& note);
    /// Reads the glossary again (after a change here or in another program).
    void reload();
    /// The glossary's matcher in use; none while the memory is off or cannot be used.
    const std::shared_ptr<const TermMatcher>& matcher() const { return matcher_; }

    QAction* addAction() const { return add_; }
    QAction* glossaryAction() const { return edit_; }
    QAction* differsAction() const { return differs_; }

  private:
    Glossary* glossary();
    /// Takes the glossary as it is now; true when it changed.
    bool refreshMatcher(bool waitForMemory = true);
    void askAdd();
    void showGlossary();
    void toggleDiffers();

    QMainWindow& window_;
    WindowOperations& operations_;
    TranslationSession& session_;
    QPlainTextEdit& originalBox_;
    QPlainTextEdit& translationBox_;
    Hooks hooks_;
    TermHighlighter* highlighter_ = nullptr;
    QAction* add_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* differs_ = nullptr;
    std::vector<QAction*> insertActions_;
    std::shared_ptr<const TermMatcher> matcher_;
    int shownLine_ = -1;
    std::vector<Offer> offers_;
};

}  // namespace lexorin
