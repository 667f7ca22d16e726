// Which lines the list shows while the user filters it: those whose original or translation
// contains a text, whatever the case of its letters (in every script), or
// with a leading "@" those used in a place whose name contains it (a class or method), with a
// leading "#" those whose note contains it; and when asked only the untranslated ones, or those
// needing review, or either. A line's position never changes by filtering.
#pragma once

#include <cstddef>
#include <cstdint>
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

    /// Copies up to `count` more of the ASCII originals a filter has read into the pool, which
    /// the keys after are quicker to search; for the window to call while it is idle, so that no
    /// key pays for it. Whether any are left to copy.
    template <class Lines>
    bool poolMore(const Lines& lines, size_t count) const {
        if (lines_.size() != lines.count())
            return false;
        for (; poolFrom_ < lines_.size() && count > 0; ++poolFrom_) {
            if (lines_[poolFrom_].original == kAsIs) {
                pool(lines.text(poolFrom_), lines_[poolFrom_]);
                --count;
            }
        }
        return poolFrom_ < lines_.size();
    }

    /// The folded texts kept are stale: another list, or any of its lines changed.
    void forgetLines();
    /// Lines first..last (inclusive) changed their text or translation.
    void linesChanged(size_t first, size_t last);

  private:
    bool keepsLine(size_t position, size_t lineCount, const std::string& original,
                   const data& record) const;

    /// How a line's text is searched: kUnread until it is first looked at; kAsIs for a text of
    /// ASCII alone (most of a game's), searched where it stands with its letters in any case, so
    /// that no copy of it is made; else the index of its folded copy.
    static constexpr uint32_t kUnread = 0xFFFFFFFF;
    static constexpr uint32_t kAsIs = 0xFFFFFFFE;
    /// An ASCII original whose folded copy lies in pooled_ (at `at`, `size` bytes long): read one
    /// after the other, the copies are searched faster than the texts where they stand.
    static constexpr uint32_t kPooled = 0xFFFFFFFD;
    /// What is kept of each line: a few bytes, whatever its texts.
    struct LineTexts {
        uint32_t original = kUnread;     // kAsIs, kPooled, or into foldedOriginals_
        uint32_t translation = kUnread;  // kAsIs or into foldedOthers_
        uint32_t note = kUnread;         // kAsIs or into foldedOthers_
        uint32_t at = 0;
        uint32_t size = 0;
    };
    /// How many bytes of copies pooled_ holds at most, so that many lines showing one long text
    /// cost no copy each: the texts beyond are searched where they stand.
    static constexpr size_t kPoolLimit = size_t{64} << 20;
    /// Copies `line`'s original (ASCII) folded into the pool, or names the copy of the same text.
    void pool(const std::string& original, LineTexts& line) const;
    /// Whether `line`'s original holds the folded text.
    bool originalHolds(const std::string& original, LineTexts& line) const;
    /// Whether `text`, searched as `how` says (read now when kUnread), holds the folded text.
    bool holds(const std::string& text, uint32_t& how, std::vector<std::string>& folded) const;
    /// The slot of the folded copy of an original in another script, shared by the lines that
    /// show one text (see StringList).
    uint32_t foldedOriginal(const std::string& original) const;
    void clearFolded() const;
    /// Line `position`'s translation or note is read again: its folded copy's slot is free.
    void release(uint32_t& how);

    std::string foldedText_;
    /// The folded text is ASCII alone: an ASCII text may hold it.
    bool foldedPlain_ = true;
    /// The text typed began with a single "@": it is looked for in the places alone.
    bool matchesPlaces_ = false;
    /// The text typed began with a single "#": it is looked for in the notes alone.
    bool matchesNotes_ = false;
    PlacesOfLine placesOf_;
    bool untranslatedOnly_ = false;
    bool needsReviewOnly_ = false;
    mutable std::vector<LineTexts> lines_;
    mutable std::vector<std::string> foldedOriginals_;
    mutable std::string pooled_;
    /// The copies made last, by the text's place in memory: lines that show one text (see
    /// StringList) share its copy, so that a class naming a few texts many times pools only
    /// those few. A fixed table: a text pushed out is copied again at worst.
    struct PooledText {
        const std::string* text = nullptr;
        uint32_t at = 0;
        uint32_t size = 0;
    };
    static constexpr size_t kRecentCopies = 4096;
    mutable std::vector<PooledText> recent_;
    /// The first line poolMore has not looked at.
    mutable size_t poolFrom_ = 0;
    /// The folded original of each text shown in another script, by the text's place in memory.
    mutable std::unordered_map<const std::string*, uint32_t> originals_;
    /// Folded translations and notes in other scripts, and the slots free among them.
    mutable std::vector<std::string> foldedOthers_;
    mutable std::vector<uint32_t> freeOthers_;
    /// The places, folded when a filter first looks for them (they never change); made for every
    /// line only once such a filter asks.
    mutable std::vector<std::string> places_;
    mutable std::vector<uint8_t> placesFolded_;
};

}  // namespace lexorin
