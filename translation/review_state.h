// A line's review state and note as undoable steps: Needs Review toggled, a line reviewed (Ctrl+
// Enter), a note stored; and the lines needing review held back from one write of the file
// (`apply --only-reviewed`). No Qt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/string_list.h"
#include "translation/translation_history.h"

namespace lexorin {

class FileLines;

/// What a change keeps of the record.
LineState lineStateOf(const data& record);

/// Puts `state` into the record. A line without a translation needs no review, so the flag goes
/// with the translation.
void setLineState(data& record, LineState state);

/// The step that sets line `position`'s review flag to `needsReview`; empty when the line has no
/// translation (only a translated line can need review), already has that flag, or is outside
/// the list.
TranslationStep reviewFlagStep(const FileLines& lines, size_t position, bool needsReview);

/// The step that gives line `position` the note `note`; empty when it already has it or is
/// outside the list.
TranslationStep noteStep(const FileLines& lines, size_t position, std::string note);

/// The step that sets line `position`'s "differs on purpose" mark; empty when it has it already
/// or is outside the list.
TranslationStep differsOnPurposeStep(const FileLines& lines, size_t position, bool differs);

/// How many lines need review.
size_t needsReviewCount(const FileLines& lines);

/// For as long as it lives, the lines needing review have no translation, so that a write of the
/// file leaves them out (and puts back the original of one that an earlier save translated);
/// their translations come back when it goes.
class HeldForReview {
  public:
    explicit HeldForReview(FileLines& lines);
    ~HeldForReview();
    HeldForReview(const HeldForReview&) = delete;
    HeldForReview& operator=(const HeldForReview&) = delete;

    /// How many lines are held back.
    size_t count() const { return held_.size(); }

  private:
    FileLines& lines_;
    struct Held {
        size_t position;
        std::string translation;
    };
    std::vector<Held> held_;
};

}  // namespace lexorin
