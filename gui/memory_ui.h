// The window's side of the translation memory: the suggestions pane for the selected line
// (Ctrl+1 … Ctrl+9 take suggestion N), Edit, Fill From Memory, Edit, Search Memory, and
// Settings, Use Translation Memory. The main window makes one and tells it the selected line.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memory/translation_memory.h"
#include "translation/memory_lookups.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QTextBrowser;
class QTimer;

namespace lexorin {

class StringListFilter;
class TranslationSession;
class WindowOperations;

class MemoryUi : public QObject {
    Q_OBJECT

  public:
    /// What the main window lends: how it runs a command of the session (storing the typed
    /// translation first, bringing the list up to date after), where it says what a command
    /// did, and its selected line (-1 for none).
    struct Hooks {
        std::function<void(const std::function<void()>&)> runCommand;
        std::function<void(const QString&)> note;
        std::function<int()> selectedLine;
        /// Rich text shown under the suggestions (the glossary's offers); may be empty.
        std::function<QString()> moreHtml = {};
    };

    /// Adds the pane as a dock of `window`, its commands to `editMenu` and `settingsMenu`. Opens
    /// the memory when the settings use it, saying once through `operations` when it cannot be
    /// read.
    MemoryUi(QMainWindow& window, WindowOperations& operations, TranslationSession& session,
             QPlainTextEdit& translationBox, const StringListFilter& filter, QMenu& editMenu,
             QMenu& settingsMenu, Hooks hooks);
    ~MemoryUi() override;

    /// Lists the memory's suggestions for line `position` (-1: none), once the lookup, which runs
    /// beside the window, has found them.
    void showLine(int position);
    /// Looks again for the line shown when a save has stored translations since it looked: the
    /// pane shows what the save stored.
    void followSaves();
    /// Whether the pane waits for its lookup.
    bool lookingUp() const { return looking_; }
    /// The suggestions shown, best first.
    const std::vector<MemoryMatch>& suggestions() const { return suggestions_; }
    /// Replaces the translation box's text with suggestion `index` (0 for Ctrl+1), as one edit
    /// of the box; nothing when there is no such suggestion.
    void useSuggestion(size_t index);
    /// Fills the untranslated lines shown with matches of at least `minScore` (100: exact
    /// ones only), one step to undo; says in the status bar how many were filled and left.
    void fillFromMemory(int minScore);
    /// Turns the memory on or off, as the Settings menu does; kept in the settings.
    void setMemoryUsed(bool used);

    QDockWidget* pane() const { return pane_; }
    QAction* fillAction() const { return fill_; }
    QAction* searchAction() const { return search_; }
    QAction* useAction() const { return use_; }

    /// Where an entry came from, as the pane and the search dialog show it.
    static QString whereOf(const MemoryEntry& entry);
    /// `candidate` as rich text with the characters it has in place of `original`'s (or more)
    /// highlighted.
    static QString markedDifferences(const std::string& original, const std::string& candidate);

  private:
    /// The memory, when it is used and can be read; says once why not.
    TranslationMemory* memory();
    void askFill();
    void showSearch();
    void render();
    /// Whether the session still shows the text the pane looked up at its line.
    bool showsLookedFor() const;
    /// The lookup's result, on the window's thread.
    void take(MemoryLookupResult result);

    QMainWindow& window_;
    WindowOperations& operations_;
    TranslationSession& session_;
    QPlainTextEdit& translationBox_;
    const StringListFilter& filter_;
    Hooks hooks_;
    QDockWidget* pane_ = nullptr;
    QTextBrowser* list_ = nullptr;
    QAction* fill_ = nullptr;
    QAction* search_ = nullptr;
    QAction* use_ = nullptr;
    std::vector<QAction*> takeActions_;
    int shownLine_ = -1;
    std::vector<MemoryMatch> suggestions_;
    // The lookup the pane waits for (0: none), and whether it waits.
    uint64_t ticket_ = 0;
    uint64_t lastTicket_ = 0;
    // The original looked up for shownLine_.
    std::string lookedFor_;
    bool looking_ = false;
    // memorySaves() when the pane last looked.
    uint64_t lookedAfter_ = 0;
    // Says that the pane is looking when a lookup takes longer than a few frames (the first one
    // reads the memory's index); a quick one just replaces what the pane showed.
    QTimer* slow_ = nullptr;
    // Last: it goes first, so that no result comes once the rest is gone.
    std::unique_ptr<MemoryLookups> lookups_;
};

}  // namespace lexorin
