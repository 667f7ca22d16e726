// The marks of a line, as stable identifiers for programs that read what `strings` prints: why
// a text may be more than a text (a name, a bootstrap argument, in an unread attribute) or
// probably not for translation (a path, a class name, a bare format, record component names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

struct SharedLine;

/// The marks of a line showing `text` (a line text), with what else its class does with it
/// (none for a text used only as a text, or a resource's line): any of "name", "bootstrap",
/// "attribute", then one of "record-components", "path", "class-name", "format".
std::vector<std::string_view> lineMarks(const SharedLine* shared, std::string_view text);

/// `marks` with the mark of the call that receives the text ("record-store", "charset",
/// "app-property", "class-name", "path") in place of a guess from the text's look: the call is
/// certain.
std::vector<std::string_view> withReceiverMark(std::vector<std::string_view> marks,
                                               std::string_view received);

}  // namespace lexorin
