/*
 * One vector split by applied_: steps below it are in effect, those from it on were undone, so
 * undo and redo just move the split and hand out the step crossed.
 */
#include "translation/translation_history.h"

#include <utility>

namespace lexorin {

void TranslationHistory::record(TranslationStep step) {
    std::erase_if(step,
                  [](const TranslationChange& change) { return change.before == change.after; });
    if (step.empty())
        return;
    // Saved at 3, undone to 1: a new step makes applied_ 2, and one more would make it 3 with
    // other texts.
    if (saved_ && *saved_ > applied_)
        saved_.reset();  // the saved state was undone and is now out of reach
    steps_.resize(applied_);
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
}

const TranslationStep* TranslationHistory::undo() {
    if (!canUndo())
        return nullptr;
    return &steps_[--applied_];
}

const TranslationStep* TranslationHistory::redo() {
    if (!canRedo())
        return nullptr;
    return &steps_[applied_++];
}

void TranslationHistory::clear() {
    steps_.clear();
    applied_ = 0;
    saved_ = 0;
}

}  // namespace lexorin
