// The rows `strings` prints, gathered column by column and handed to a formatter that writes
// each at once, so that output streams whatever the file's size: tab-separated (the default) or
// one JSON array of objects.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {
struct LineContext;
class StringList;
}  // namespace lexorin

namespace lexorin::cli {

/// Which columns a row carries beyond position, index and text.
struct StringsColumns {
    bool uses = false;
    bool context = false;
    bool originals = false;
};

/// One line of the list.
struct StringsRow {
    /// The archive entry, none for a lone class.
    const std::string* entry = nullptr;
    size_t position = 0;
    /// None for a resource's line.
    std::optional<int32_t> cpIndex;
    /// What the row's text column shows (a line text): the file's text, or with --original the
    /// original the side file remembers.
    std::string_view text;
    /// What the file holds, when the side file remembers another original (the text column
    /// then shows that original); none otherwise.
    std::optional<std::string_view> fileText;
    /// The original the side file remembers in place of what the file holds, when it does.
    std::optional<std::string_view> original;
    /// The line's state in the side file: needs review, and the translator's note.
    bool needsReview = false;
    std::string_view note;
    /// The font that draws the line: a game font's number, or 0 for the phone's own.
    size_t font = 0;
    std::vector<std::string_view> marks;
    std::vector<std::string> uses;
    /// The places that load the text; none for a resource.
    const LineContext* context = nullptr;
    /// The list the context's neighbours are positions of.
    const StringList* lines = nullptr;
};

class StringsFormatter {
  public:
    virtual ~StringsFormatter() = default;
    /// Whether rows need their marks, which take a look at each text and its class.
    virtual bool showsMarks() const { return false; }
    virtual void begin() {}
    virtual void row(const StringsRow& row) = 0;
    virtual void end() {}
};

/// Today's tab-separated lines: `[entry\t]position\tcpIndex\ttext[\tuses][\tcontext]`.
std::unique_ptr<StringsFormatter> tabSeparatedRows(std::ostream& out, StringsColumns columns);
/// `[`, one object per row and line, `]`.
std::unique_ptr<StringsFormatter> jsonRows(std::ostream& out, StringsColumns columns);

}  // namespace lexorin::cli
