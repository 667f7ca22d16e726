// How long a translation is beside the text it replaces: in characters, as a player reads it,
// and in bytes, as the class file holds it.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexorin {

struct TranslationLength {
    /// Characters as a person sees them (grapheme clusters); a CR LF line break counts as one.
    size_t originalChars = 0;
    size_t translationChars = 0;
    /// The class file's (modified UTF-8) bytes.
    size_t originalBytes = 0;
    size_t translationBytes = 0;

    /// More than half again as many characters as the original: likely too wide for the screen
    /// the original was made for.
    bool muchLonger() const { return translationChars * 2 > originalChars * 3; }
    /// More bytes than a CONSTANT_Utf8 entry holds: Save cannot store it.
    bool tooLongForClass() const;
};

/// Measures `translation` against `original`, both line texts.
TranslationLength measureTranslation(std::string_view original, std::string_view translation);

}  // namespace lexorin
