#include "translation/line_filter.h"

#include "text/line_text.h"

namespace lexorin {

void LineFilter::setText(std::string_view text) {
    matchesPlaces_ = text.starts_with('@') && !text.starts_with("@@");
    matchesNotes_ = text.starts_with('#') && !text.starts_with("##");
    if (text.starts_with('@') || text.starts_with('#'))
        text.remove_prefix(1);
    foldedText_ = foldCase(text);
}

bool LineFilter::keepsLine(size_t position, size_t lineCount, const std::string& original,
                           const data& record) const {
    const std::string& translation = record.translation;
    const bool untranslated = translation.empty();
    const bool toReview = record.needsReview && !untranslated;
    if (untranslatedOnly_ && needsReviewOnly_) {
        if (!untranslated && !toReview)
            return false;
    } else if ((untranslatedOnly_ && !untranslated) || (needsReviewOnly_ && !toReview)) {
        return false;
    }
    if (foldedText_.empty() && !matchesPlaces_ && !matchesNotes_)
        return true;

    if (lines_.size() != lineCount) {
        lines_.assign(lineCount, FoldedLine{});
        originals_.clear();
    }
    FoldedLine& line = lines_[position];
    if (matchesPlaces_) {
        if (!line.placesFolded) {
            line.places = placesOf_ ? foldCase(placesOf_(position)) : std::string();
            line.placesFolded = true;
        }
        return !line.places.empty() && line.places.find(foldedText_) != std::string::npos;
    }
    if (!line.fresh) {
        line.original = foldedOriginal(original);
        line.translation = foldCase(translation);
        line.note = foldCase(record.note);
        line.fresh = true;
    }
    if (matchesNotes_)
        return !record.note.empty() && line.note.find(foldedText_) != std::string::npos;
    return line.original->find(foldedText_) != std::string::npos ||
           line.translation.find(foldedText_) != std::string::npos;
}

std::shared_ptr<const std::string> LineFilter::foldedOriginal(const std::string& original) const {
    std::shared_ptr<const std::string>& folded = originals_[&original];
    if (!folded)
        folded = std::make_shared<const std::string>(foldCase(original));
    return folded;
}

void LineFilter::forgetLines() {
    lines_.clear();
    originals_.clear();
}

void LineFilter::linesChanged(size_t first, size_t last) {
    for (size_t position = first; position <= last && position < lines_.size(); ++position)
        lines_[position].fresh = false;
    // A changed text may sit where another was.
    originals_.clear();
}

}  // namespace lexorin
