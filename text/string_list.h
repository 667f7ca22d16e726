// The lines of the open class: the texts offered for translation, each with its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin {

/// A text that most lines never have (what a save wrote, a note): empty takes one pointer, and
/// only a text that is set takes memory of its own. Read as a std::string.
class RareText {
  public:
    RareText() = default;
    RareText(std::string text) { *this = std::move(text); }
    RareText(std::string_view text) { *this = std::string(text); }
    RareText(const char* text) { *this = std::string(text); }
    RareText(const RareText& other) : text_(other.text_ ? copyOf(*other.text_) : nullptr) {}
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& other) {
        if (this != &other)
            text_ = other.text_ ? copyOf(*other.text_) : nullptr;
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(std::string text) {
        if (text.empty())
            text_.reset();
        else if (text_)
            *text_ = std::move(text);
        else
            text_ = std::make_unique<std::string>(std::move(text));
        return *this;
    }
    RareText& operator=(std::string_view text) { return *this = std::string(text); }
    RareText& operator=(const char* text) { return *this = std::string(text); }

    bool empty() const { return !text_; }
    size_t size() const { return text_ ? text_->size() : 0; }
    void clear() { text_.reset(); }
    const std::string& str() const { return text_ ? *text_ : empty_(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    friend bool operator==(const RareText& a, const RareText& b) { return a.str() == b.str(); }
    friend bool operator==(const RareText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const RareText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const RareText& a, const char* b) { return a.str() == b; }
    friend std::string operator+(std::string a, const RareText& b) { return a += b.str(); }
    friend std::string operator+(const char* a, const RareText& b) { return a + b.str(); }
    friend std::string operator+(const RareText& a, std::string_view b) {
        return a.str() + std::string(b);
    }

  private:
    static std::unique_ptr<std::string> copyOf(const std::string& text) {
        return std::make_unique<std::string>(text);
    }
    static const std::string& empty_() {
        static const std::string none;
        return none;
    }
    std::unique_ptr<std::string> text_;
};

/// The record attached to one line.
struct data {
    /// Constant-pool index of the CONSTANT_Utf8 entry whose text the line shows.
    int32_t cpIndex = 0;
    /// The translation, a line text (text/line_text.h); empty when the line has none.
    std::string translation;
    /// What the last save wrote into the class file for the line (as the class holds it),
    /// while the file on disk holds that in place of the line's original; empty otherwise. The
    /// side file keeps it, so that the original can be shown again once the file is reopened.
    RareText written = {};
    /// The translator's note on the line (a line text, "\n" between its lines); empty when it
    /// has none.
    RareText note = {};
    /// The translation needs a second look: a guess, a fuzzy PO message, a translation from
    /// elsewhere. Only a line with a translation needs review.
    bool needsReview = false;
    /// The translator said this line's translation differs on purpose from those of other lines
    /// with the same original: the consistency check leaves it out.
    bool differsOnPurpose = false;
};

/// Ordered lines, each an original (a line text: as the class holds it) with its own record. A
/// line's position is the key of its translation in the side file. Lines showing one text share it:
/// a class may name one long entry from thousands of String entries, and copies would grow memory
/// far past the file. A text read through text() stays valid until the list's texts next change
/// (add, setText).
class StringList {
  public:
    size_t count() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear() {
        lines_.clear();
        texts_.clear();
    }
    void reserve(size_t count) {
        lines_.reserve(count);
        texts_.reserve(count);
    }
    /// Gives back what growing took beyond the lines: a game holds thousands of short lists.
    void shrinkToFit() {
        lines_.shrink_to_fit();
        texts_.shrink_to_fit();
    }
    void add(std::string text, data record) {
        lines_.push_back(Line{std::move(record), static_cast<uint32_t>(texts_.size())});
        texts_.push_back(std::move(text));
    }
    /// Adds a line showing the text of line `shared`, an earlier one.
    void addSharing(size_t shared, data record) {
        lines_.push_back(Line{std::move(record), lines_[shared].text});
    }

    const std::string& text(size_t position) const { return texts_[lines_[position].text]; }
    void setText(size_t position, std::string text) {
        // Other lines may share the old text.
        lines_[position].text = static_cast<uint32_t>(texts_.size());
        texts_.push_back(std::move(text));
    }
    data& record(size_t position) { return lines_[position]; }
    const data& record(size_t position) const { return lines_[position]; }

  private:
    // The record first, so that the text's index takes what would be its padding.
    struct Line : data {
        uint32_t text = 0;
    };
    std::vector<Line> lines_;
    /// Each text once; lines name theirs by index.
    std::vector<std::string> texts_;
};

}  // namespace lexorin
