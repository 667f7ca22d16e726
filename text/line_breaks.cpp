/*
 * Fits a translation's line breaks to its original, dropping the CR of each CR LF when the
 * original has no CR LF itself.
 */
#include "text/line_breaks.h"

namespace lexorin {

std::string withLineBreaksOf(std::string_view translation, std::string_view original) {
    if (original.find("\r\n") != original.npos || translation.find("\r\n") == translation.npos)
        return std::string(translation);
    std::string text;
    text.reserve(translation.size());
    for (size_t i = 0; i < translation.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc". The bounds
        // test keeps a final CR.
        if (translation[i] == '\r' && i + 1 < translation.size() && translation[i + 1] == '\n')
            continue;
        text += translation[i];
    }
    return text;
}

}  // namespace lexorin
