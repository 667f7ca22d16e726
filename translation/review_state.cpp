/*
 * Builds undo steps without touching the records: each step function compares the wanted value
 * with the line's own and returns either nothing or one change holding the whole LineState before
 * and after. Applying that change is left to the caller. HeldForReview works differently: it
 * empties translations in the records themselves and restores them in its destructor, so it leaves
 * no step behind.
 */
#include "translation/review_state.h"

#include <utility>

#include "translation/translation_file.h"

namespace lexorin {

LineState lineStateOf(const data& record) {
    return {record.translation, record.needsReview, record.note, record.differsOnPurpose};
}

void setLineState(data& record, LineState state) {
    // Worked out before the move below, which leaves state.translation with no dependable content
    // to test.
    record.needsReview = state.needsReview && !state.translation.empty();
    record.translation = std::move(state.translation);
    record.note = std::move(state.note);
    record.differsOnPurpose = state.differsOnPurpose;
}

TranslationStep reviewFlagStep(const FileLines& lines, size_t position, bool needsReview) {
    if (position >= lines.count())
        return {};
    const data& record = lines.record(position);
    if (record.translation.empty() || record.needsReview == needsReview)
        return {};
    LineState after = lineStateOf(record);
    after.needsReview = needsReview;
    return {{position, lineStateOf(record), std::move(after)}};
}

TranslationStep noteStep(const FileLines& lines, size_t position, std::string note) {
    // The range is tested first, so record() is not asked for a line outside the list.
    if (position >= lines.count() || lines.record(position).note == note)
        return {};
    const data& record = lines.record(position);
    LineState after = lineStateOf(record);
    after.note = std::move(note);
    return {{position, lineStateOf(record), std::move(after)}};
}

TranslationStep differsOnPurposeStep(const FileLines& lines, size_t position, bool differs) {
    if (position >= lines.count() || lines.record(position).differsOnPurpose == differs)
        return {};
    const data& record = lines.record(position);
    LineState after = lineStateOf(record);
    after.differsOnPurpose = differs;
    return {{position, lineStateOf(record), std::move(after)}};
}

size_t needsReviewCount(const FileLines& lines) {
    size_t count = 0;
    for (size_t position = 0; position < lines.count(); ++position) {
        const data& record = lines.record(position);
        // The flag alone is not enough: while HeldForReview lives, its lines keep the flag but
        // have an empty translation, so each adds 0.
        count += record.needsReview && !record.translation.empty();
    }
    return count;
}

HeldForReview::HeldForReview(FileLines& lines) : lines_(lines) {
    for (size_t position = 0; position < lines_.count(); ++position) {
        data& record = lines_.record(position);
        if (record.needsReview && !record.translation.empty())
            held_.push_back({position, std::exchange(record.translation, {})});
    }
}

HeldForReview::~HeldForReview() {
    // Translations go back by position, so the list must outlive this object and keep its order;
    // one given to a held line meanwhile is overwritten.
    for (Held& held : held_)
        lines_.record(held.position).translation = std::move(held.translation);
}

}  // namespace lexorin
