// Which lines the list shows while the user filters it: those whose original or translation
// contains a text, whatever the case of its letters (in every script), or
// with a leading "@" those used in a place whose name contains it (a class or method), with a
// leading "#" those whose note contains it; and when asked only the untranslated ones, or those
// needing review, or either. A line's position never changes by filtering.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/string_list.h"

namespace lexorin {

class LineFilter {
  public:
    /// The places that use line `position`, as one text (UTF-8), such as
    /// "Menu.paint(Graphics)@12; Menu.<clinit>()@3": what a filter beginning with "@" looks in.
    using PlacesOfLine = std::function<std::string(size_t position)>;

    /// Keeps the lines containing `text` (a line text, any case); the empty text keeps every line.
    /// A text beginning with "@" keeps the lines used in a place whose name contains the rest ("@"
    /// alone: the lines used anywhere); "@@" stands for a literal "@". A text beginning with "#"
    /// keeps the lines whose note contains the rest ("#" alone: the lines with a note); "##"
    /// stands for a literal "#".
    void setText(std::string_view text);
    /// Where a filter beginning with "@" finds the places of a line; without it such a filter
    /// keeps no line.
    void setPlacesOf(PlacesOfLine placesOf) { placesOf_ = std::move(placesOf); }
    void setUntranslatedOnly(bool only) { untranslatedOnly_ = only; }
    bool untranslatedOnly() const { return untranslatedOnly_; }
    /// Keeps only the lines needing review; with untranslatedOnly too, the lines that are either.
    void setNeedsReviewOnly(bool only) { needsReviewOnly_ = only; }
    bool needsReviewOnly() const { return needsReviewOnly_; }
    /// Whether some line may be left out.
    bool active() const {
        return untranslatedOnly_ || needsReviewOnly_ || matchesPlaces_ || matchesNotes_ ||
               !foldedText_.empty();
    }

    /// Whether `lines`' line at `position` is shown (a StringList or the open file's lines).
    /// The folded texts of a line are made on the first ask and kept until the line is said to
    /// have changed.
    template <class Lines>
    bool keeps(const Lines& lines, size_t position) const {
        return position < lines.count() &&
               keepsLine(position, lines.count(), lines.text(position), lines.record(position));
    }

    /// The folded texts kept are stale: another list, or any of its lines changed.
    void forgetLines();
    /// Lines first..last (inclusive) changed their text or translation.
    void linesChanged(size_t first, size_t last);

  private:
    bool keepsLine(size_t position, size_t lineCount, const std::string& original,
                   const data& record) const;

    struct FoldedLine {
        /// Shared by the lines that show one text, as their texts are (see StringList).
        std::shared_ptr<const std::string> original;
        std::string translation;
        std::string note;
        bool fresh = false;
        /// The places, folded when a filter first looks for them: they never change.
        std::string places;
        bool placesFolded = false;
    };
    /// The folded form of each text shown, by the text's place in memory.
    std::shared_ptr<const std::string> foldedOriginal(const std::string& original) const;

    std::string foldedText_;
    /// The text typed began with a single "@": it is looked for in the places alone.
    bool matchesPlaces_ = false;
    /// The text typed began with a single "#": it is looked for in the notes alone.
    bool matchesNotes_ = false;
    PlacesOfLine placesOf_;
    bool untranslatedOnly_ = false;
    bool needsReviewOnly_ = false;
    mutable std::vector<FoldedLine> lines_;
    mutable std::unordered_map<const std::string*, std::shared_ptr<const std::string>> originals_;
};

}  // namespace lexorin
