// The undo and redo of the translations: each step one user action (a translation stored, Apply
// to Identical Texts, Replace All, a PO import, a line's review flag or note) as the lines it
// changed, before and after. It also knows where the translations were last saved, so that undoing
// back to that point leaves nothing unsaved.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lexorin {

/// What a change keeps of one line: its translation and note (line texts) and whether it needs
/// review.
struct LineState {
    std::string translation;
    bool needsReview = false;
    std::string note = {};
    bool differsOnPurpose = false;

    friend bool operator==(const LineState&, const LineState&) = default;
};

/// One line's state before and after a change.
struct TranslationChange {
    size_t position = 0;
    LineState before;
    LineState after;
};

/// What one user action changed; undone and redone as a whole.
using TranslationStep = std::vector<TranslationChange>;

class TranslationHistory {
  public:
    /// Adds a step done just now; the steps undone before it can no longer be redone. A step
    /// that changed nothing is not kept.
    void record(TranslationStep step);
    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    /// The step to take back (its changes, to be reverted in reverse order), or none.
    const TranslationStep* undo();
    /// The step to do again, or none.
    const TranslationStep* redo();

    /// The translations as they are now are the saved ones.
    void markSaved() { saved_ = applied_; }
    /// Whether the translations are those last saved (or read, when nothing was saved since).
    bool atSavedState() const { return saved_ == applied_; }
    /// Forgets every step; the translations as they are now count as saved.
    void clear();

  private:
    std::vector<TranslationStep> steps_;
    /// How many of steps_ are in effect; the rest were undone and may be redone.
    size_t applied_ = 0;
    /// applied_ when the translations were last saved; none once that state was dropped from
    /// the steps (undone, then replaced by a new step), so it cannot come back.
    std::optional<size_t> saved_ = 0;
};

}  // namespace lexorin
