/*
 * Finds a text in UTF-16 by comparing whole characters, and counts or replaces what it finds.
 * forEachOccurrence walks the text and asks matchEnd at each character it reaches;
 * countOccurrences gives it a callback that does nothing, replaceOccurrences one that builds the
 * new text. replaceInLineText converts line texts to UTF-16 and back around that.
 */
#include "translation/text_replace.h"

#include <unicode/uchar.h>

#include "text/line_text.h"

namespace lexorin {

namespace {

constexpr size_t kNoMatch = std::u16string_view::npos;

// The character starting at `at` and how many code units it takes; a lone surrogate is a
// character of its own.
char32_t characterAt(std::u16string_view text, size_t at, size_t& units) {
    const char32_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
        units = 2;
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    }
    units = 1;
    return unit;
}

// The character that ends just before `at`, or none at the start.
char32_t characterBefore(std::u16string_view text, size_t at) {
    // 0 is no word character, so a match at the very start passes the whole word test on that
    // side.
    if (at == 0)
        return 0;
    const char32_t unit = text[at - 1];
    if (unit >= 0xDC00 && unit <= 0xDFFF && at >= 2 && text[at - 2] >= 0xD800 &&
        text[at - 2] <= 0xDBFF)
        return 0x10000 + ((text[at - 2] - 0xD800) << 10) + (unit - 0xDC00);
    return unit;
}

// Non-spacing marks belong to the word: with wholeWords, "cafe" is not found where a combining
// accent follows its "e".
bool isWordCharacter(char32_t c) {
    return c == U'_' || u_isUAlphabetic(static_cast<UChar32>(c)) ||
           u_isdigit(static_cast<UChar32>(c)) ||
           u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
}

// Folding maps one character to one, so a sharp s does not match "ss".
char32_t folded(char32_t c, bool matchCase) {
    return matchCase
               ? c
               : static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// Where the occurrence of `find` starting at `at` ends, or kNoMatch.
size_t matchEnd(std::u16string_view text, size_t at, std::u16string_view find,
                ReplaceOptions options) {
    size_t position = at;
    // Both sides are read as characters, so a lone surrogate in `find` does not match half of a
    // pair in the text.
    for (size_t wanted = 0; wanted < find.size();) {
        if (position >= text.size())
            return kNoMatch;
        size_t textUnits = 0;
        size_t findUnits = 0;
        const char32_t c = characterAt(text, position, textUnits);
        const char32_t f = characterAt(find, wanted, findUnits);
        if (folded(c, options.matchCase) != folded(f, options.matchCase))
            return kNoMatch;
        position += textUnits;
        wanted += findUnits;
    }
    // Only the characters just outside the match are looked at: "a" counts in "a-b" but not in
    // "ab".
    if (options.wholeWords) {
        size_t units = 0;
        if (isWordCharacter(characterBefore(text, at)) ||
            (position < text.size() && isWordCharacter(characterAt(text, position, units))))
            return kNoMatch;
    }
    return position;
}

// Calls `found(start, end)` for each occurrence, left to right, without overlapping.
template <class Found>
size_t forEachOccurrence(std::u16string_view text, std::u16string_view find, ReplaceOptions options,
                         Found found) {
    if (find.empty())
        return 0;
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = matchEnd(text, at, find, options);
        if (end == kNoMatch) {
            size_t units = 0;
            characterAt(text, at, units);  // never start inside a surrogate pair
            at += units;
            continue;
        }
        found(at, end);
        ++count;
        // Going on from the end of the match keeps occurrences apart: "aa" is found once in "aaa".
        // An empty `find` would never move on, hence the test at the top.
        at = end;
    }
    return count;
}

}  // namespace

size_t countOccurrences(std::u16string_view text, std::u16string_view find,
                        ReplaceOptions options) {
    return forEachOccurrence(text, find, options, [](size_t, size_t) {});
}

size_t replaceOccurrences(std::u16string& text, std::u16string_view find,
                          std::u16string_view replacement, ReplaceOptions options) {
    std::u16string result;
    size_t copied = 0;
    const size_t count = forEachOccurrence(text, find, options, [&](size_t start, size_t end) {
        // `copied` is where the last match ended. Replacing "aa" by "b" in "xaay" adds "x" and "b"
        // here, and the tail "y" after the scan.
        result.append(text, copied, start - copied);
        result.append(replacement);
        copied = end;
    });
    if (count > 0) {
        result.append(text, copied);
        // Assigned only once the scan is over, as the scan reads a view of `text`.
        text = std::move(result);
    }
    return count;
}

size_t replaceInLineText(std::string& text, std::string_view find, std::string_view replacement,
                         ReplaceOptions options) {
    std::u16string units = utf16FromLineText(text);
    const size_t count =
        replaceOccurrences(units, utf16FromLineText(find), utf16FromLineText(replacement), options);
    if (count > 0)
        text = lineTextFromUtf16(units);
    return count;
}

}  // namespace lexorin
