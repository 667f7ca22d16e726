// Find and replace in translations: the occurrences of a text in a line text, matched with or
// without regard to case and as whole words or anywhere, and replaced. Works on the text's UTF-16
// code units, so that a character is never cut and the replacement keeps every character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexorin {

struct ReplaceOptions {
    /// Letters match only in the same case; otherwise by Unicode's simple case folding.
    bool matchCase = false;
    /// An occurrence counts only when no letter, digit or "_" touches it on either side.
    bool wholeWords = false;
};

/// How many times `find` occurs in `text` (UTF-16), counted left to right without overlapping.
/// None for an empty `find`.
size_t countOccurrences(std::u16string_view text, std::u16string_view find, ReplaceOptions options);

/// Replaces every occurrence of `find` in `text` (UTF-16) by `replacement`, left to right, never
/// looking into what was put in; the number replaced.
size_t replaceOccurrences(std::u16string& text, std::u16string_view find,
                          std::u16string_view replacement, ReplaceOptions options);

/// The same on line texts (the class's own UTF-8): `text` is changed only when something was
/// replaced, so a text without an occurrence keeps its bytes.
size_t replaceInLineText(std::string& text, std::string_view find, std::string_view replacement,
                         ReplaceOptions options);

}  // namespace lexorin
