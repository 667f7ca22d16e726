/*
 * Gathers the marks of a line in order: first what else the class does with the constant, then at
 * most one guess from the look of the text. withReceiverMark swaps that guess for what a receiving
 * call proves.
 */
#include "text/line_marks.h"

#include "text/shared_lines.h"
#include "text/text_kind.h"

namespace lexorin {

std::vector<std::string_view> lineMarks(const SharedLine* shared, std::string_view text) {
    std::vector<std::string_view> marks;
    if (shared && !shared->uses.empty())
        marks.push_back("name");
    if (shared && !shared->bootstrapMethods.empty())
        marks.push_back("bootstrap");
    if (shared && !shared->unreadAttributes.empty())
        marks.push_back("attribute");
    if (shared && shared->recordComponentNames) {
        // Returning here skips the guess, so these names never get "path" or "format" as well.
        marks.push_back("record-components");
        return marks;
    }
    switch (guessTextKind(text)) {
        case TextKind::ResourcePath:
            marks.push_back("path");
            break;
        case TextKind::ClassName:
            marks.push_back("class-name");
            break;
        case TextKind::FormatPattern:
            marks.push_back("format");
            break;
        case TextKind::Ordinary:
        case TextKind::RecordComponentNames:
        case TextKind::Received:
            break;
    }
    return marks;
}

std::vector<std::string_view> withReceiverMark(std::vector<std::string_view> marks,
                                               std::string_view received) {
    // Only guesses are removed: {"name", "format"} received as "charset" becomes {"name",
    // "charset"}.
    std::erase_if(marks, [](std::string_view mark) {
        return mark == "path" || mark == "class-name" || mark == "format";
    });
    marks.push_back(received);
    return marks;
}

}  // namespace lexorin
