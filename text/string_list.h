// The lines of the open class: the texts offered for translation, each with its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexorin {

/// The record attached to one line.
struct data {
    /// Constant-pool index of the CONSTANT_Utf8 entry whose text the line shows.
    int32_t cpIndex = 0;
    /// The translation, a line text (text/line_text.h); empty when the line has none.
    std::string translation;
    /// What the last save wrote into the class file for the line (as the class holds it),
    /// while the file on disk holds that in place of the line's original; empty otherwise. The
    /// side file keeps it, so that the original can be shown again once the file is reopened.
    std::string written = {};
    /// The translation needs a second look: a guess, a fuzzy PO message, a translation from
    /// elsewhere. Only a line with a translation needs review.
    bool needsReview = false;
    /// The translator's note on the line (a line text, "\n" between its lines); empty when it
    /// has none.
    std::string note = {};
    /// The translator said this line's translation differs on purpose from those of other lines
    /// with the same original: the consistency check leaves it out.
    bool differsOnPurpose = false;
};

/// Ordered lines, each an original (a line text: as the class holds it) with its own record. A
/// line's position is the key of its translation in the side file. Lines showing one text share it:
/// a class may name one long entry from thousands of String entries, and copies would grow memory
/// far past the file.
class StringList {
  public:
    size_t count() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }
    void reserve(size_t count) { lines_.reserve(count); }
    /// Gives back what growing took beyond the lines: a game holds thousands of short lists.
    void shrinkToFit() { lines_.shrink_to_fit(); }
    void add(std::string text, data record) {
        add(std::make_shared<const std::string>(std::move(text)), std::move(record));
    }
    /// Adds a line showing `text`, shared with whatever else holds it.
    void add(std::shared_ptr<const std::string> text, data record) {
        lines_.push_back({std::move(text), std::move(record)});
    }

    const std::string& text(size_t position) const { return *lines_[position].text; }
    void setText(size_t position, std::string text) {
        lines_[position].text = std::make_shared<const std::string>(std::move(text));
    }
    data& record(size_t position) { return lines_[position].record; }
    const data& record(size_t position) const { return lines_[position].record; }

  private:
    struct Line {
        std::shared_ptr<const std::string> text;
        data record;
    };
    std::vector<Line> lines_;
};

}  // namespace lexorin
