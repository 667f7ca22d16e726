#include "text/translation_checks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "text/line_breaks.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"
#include "text/translation_length.h"

namespace lexorin {

namespace {

// Compares ranges instead of calling std::isdigit, whose result is undefined for a negative char,
// and the bytes of non-ASCII letters are negative where char is signed.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A placeholder as it stands in the text, and whether it names its argument by number: only
// those may change places in a translation.
struct Placeholder {
    std::string text;
    bool positional = false;
};

// Length of a java.util.Formatter conversion at text[0] ("%d", "%-5.2f", "%1$s", "%tY", "%n"),
// 0 when there is none. "%%" is no placeholder, and a blank flag is not taken ("100% sure").
size_t formatterConversion(std::string_view text, bool& positional) {
    if (text.size() < 2 || text[0] != '%')
        return 0;
    size_t i = 1;
    positional = false;
    // Digits after '%' can be an argument number or flags and width, and only a following '$'
    // tells which. "%1$s" reaches '$' at index 2, becomes positional and ends with length 4;
    // "%02d" finds 'd' at index 3, so the scan restarts at 1 and reads '0' as a flag and '2' as
    // the width.
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i > 1 && i < text.size() && text[i] == '$') {
        positional = true;
        ++i;
    } else {
        i = 1;  // the digits are flags and width
    }
    while (i < text.size() && std::string_view("-#+0,(<").find(text[i]) != std::string_view::npos)
        ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    // A dot counts as a precision only with a digit behind it; otherwise it is taken as the
    // conversion character below, matches none, and the result is 0.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    if (i >= text.size())
        return 0;
    // From here `i` is the index of the conversion character, so the length is i + 1, or i + 2 for
    // dates and times, where 't' or 'T' needs a letter after it ("%tY" gives 3).
    const char conversion = text[i];
    if (conversion == 't' || conversion == 'T')
        return i + 1 < text.size() && isAsciiLetter(text[i + 1]) ? i + 2 : 0;
    // Accepted only directly after '%': with a width or flag in between, as in "%5n", the list
    // below does not hold 'n' and the result is 0.
    if (conversion == 'n' && i == 1)
        return 2;
    return std::string_view("bBhHsScCdoxXeEfgGaA").find(conversion) != std::string_view::npos
               ? i + 1
               : 0;
}

// Length of a java.text.MessageFormat placeholder at text[0] ("{0}", "{1,number,#.##}"), 0 when
// there is none.
size_t messageFormatPlaceholder(std::string_view text) {
    constexpr size_t kLongest = 64;
    if (text.size() < 3 || text[0] != '{' || !isDigit(text[1]))
        return 0;
    size_t i = 1;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == ',') {
        // The search for the closing brace stops at index 64 or at another '{', so a stray "{1,"
        // in a long text does not swallow what follows. The loop starts on the comma itself, and
        // "{0}" never enters it.
        while (i < text.size() && i < kLongest && text[i] != '}' && text[i] != '{')
            ++i;
    }
    return i < text.size() && text[i] == '}' ? i + 1 : 0;
}

// A control character a game uses as a marker (U+0001 where a string concatenation puts a
// value), as the message names it. Tab, CR and LF are left to the other checks.
std::string controlName(unsigned code) {
    // Room for "U+", four hex digits and the terminating null; the callers pass only codes below
    // 0x20.
    char name[8];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

// Walks the text once and returns its placeholders in reading order, which the order test in
// placeholderProblem needs. A match is skipped whole, so that nothing inside it is found again; a
// '%' or '{' that starts no placeholder is passed over as a single byte.
std::vector<Placeholder> placeholdersOf(std::string_view text) {
    std::vector<Placeholder> found;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        bool positional = false;
        if (byte == '%') {
            // Both bytes of the escape are consumed together, otherwise the second '%' of "%%d"
            // would be read as the start of "%d".
            if (i + 1 < text.size() && text[i + 1] == '%') {
                i += 2;
                continue;
            }
            if (size_t length = formatterConversion(text.substr(i), positional); length > 0) {
                found.push_back({std::string(text.substr(i, length)), positional});
                i += length;
                continue;
            }
        } else if (byte == '{') {
            if (size_t length = messageFormatPlaceholder(text.substr(i)); length > 0) {
                found.push_back({std::string(text.substr(i, length)), true});
                i += length;
                continue;
            }
        } else if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') {
            found.push_back({controlName(byte), false});
        } else if (byte == 0xC0 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x80) {
            found.push_back({controlName(0), false});  // the class's form of U+0000
            i += 2;
            continue;
        }
        ++i;
    }
    return found;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ", ";
        text += item;
    }
    return text;
}

// Picks the placeholders of one sort and leaves them in text order, so two results are equal only
// when the same items follow each other in the same sequence.
std::vector<std::string> texts(const std::vector<Placeholder>& placeholders, bool positional) {
    std::vector<std::string> found;
    for (const Placeholder& placeholder : placeholders) {
        if (placeholder.positional == positional)
            found.push_back(placeholder.text);
    }
    return found;
}

// What `from` holds beyond `other`, both sorted, each item as often as it is beyond.
std::vector<std::string> beyond(const std::vector<std::string>& from,
                                const std::vector<std::string>& other) {
    std::vector<std::string> rest;
    std::ranges::set_difference(from, other, std::back_inserter(rest));
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    return rest;
}

// Whether `text` may hold a placeholder at all: most texts have no byte that starts one.
bool mayHoldPlaceholders(std::string_view text) {
    // The bytes tested here must cover each byte at which placeholdersOf can start a placeholder:
    // a new kind added only there would go unnoticed in texts holding nothing else.
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '%' || byte == '{' || byte == 0xC0 ||
               (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n');
    });
}

std::optional<Problem> placeholderProblem(std::string_view original, std::string_view translation) {
    if (!mayHoldPlaceholders(original) && !mayHoldPlaceholders(translation))
        return {};
    const std::vector<Placeholder> expected = placeholdersOf(original);
    const std::vector<Placeholder> found = placeholdersOf(translation);
    if (expected.empty() && found.empty())
        return {};
    std::vector<std::string> expectedAll;
    std::vector<std::string> foundAll;
    for (const Placeholder& placeholder : expected)
        expectedAll.push_back(placeholder.text);
    for (const Placeholder& placeholder : found)
        foundAll.push_back(placeholder.text);
    std::ranges::sort(expectedAll);
    std::ranges::sort(foundAll);
    if (expectedAll != foundAll) {
        const std::vector<std::string> missing = beyond(expectedAll, foundAll);
        const std::vector<std::string> extra = beyond(foundAll, expectedAll);
        std::optional<Problem> lost;
        std::optional<Problem> added;
        if (!missing.empty())
            lost = Problem(ProblemId::PlaceholdersMissing, {joined(missing)});
        if (!extra.empty())
            added = Problem(ProblemId::PlaceholdersExtra, {joined(extra)});
        if (lost && added)
            return Problem(ProblemId::BothParts).with(std::move(*lost)).with(std::move(*added));
        return lost ? lost : added;
    }
    const std::vector<std::string> ordered = texts(expected, false);
    if (ordered != texts(found, false))
        return Problem(ProblemId::PlaceholdersOrder, {joined(ordered)});
    return std::nullopt;
}

// Besides space and tab this takes the no-break space, U+00A0, which is the two bytes C2 A0 in
// UTF-8. `at` must be inside the text.
bool isBlankAt(std::string_view text, size_t at) {
    return text[at] == ' ' || text[at] == '\t' ||
           (text[at] == '\xC2' && at + 1 < text.size() && text[at + 1] == '\xA0');
}

size_t leadingBlanks(std::string_view text) {
    size_t count = 0;
    // Advances by bytes but counts characters: a space followed by a no-break space is three bytes
    // and two blanks. A C2 byte accepted by isBlankAt is known to have its A0 behind it, so a step
    // of 2 stays within the text.
    for (size_t i = 0; i < text.size() && isBlankAt(text, i); i += text[i] == '\xC2' ? 2 : 1)
        ++count;
    return count;
}

size_t trailingBlanks(std::string_view text) {
    size_t count = 0;
    size_t end = text.size();
    // Line breaks are not blanks here, so a text ending in a space and then LF has no trailing
    // blanks. A text of blanks alone is counted in full both here and in leadingBlanks.
    while (end > 0) {
        if (text[end - 1] == ' ' || text[end - 1] == '\t') {
            --end;
        } else if (end >= 2 && text[end - 2] == '\xC2' && text[end - 1] == '\xA0') {
            end -= 2;
        } else {
            break;
        }
        ++count;
    }
    return count;
}

// "no blank", "1 blank", "2 blanks" (or line breaks).
Problem counted(size_t count, ProblemId some, ProblemId none) {
    return count == 0 ? Problem(none) : Problem(some).counting(static_cast<long long>(count));
}

// What the original has: "none", or the number.
Problem originalHas(size_t count) {
    return count == 0 ? Problem(ProblemId::NoneOfThem) : Problem::plain(std::to_string(count));
}

std::optional<Problem> blankProblem(std::string_view original, std::string_view translation) {
    std::vector<Problem> parts;
    const auto compare = [&](size_t expected, size_t found, ProblemId where) {
        if (expected != found)
            parts.push_back(Problem(where)
                                .with(counted(found, ProblemId::Blanks, ProblemId::NoBlank))
                                .with(originalHas(expected)));
    };
    compare(leadingBlanks(original), leadingBlanks(translation), ProblemId::BlanksAtStart);
    compare(trailingBlanks(original), trailingBlanks(translation), ProblemId::BlanksAtEnd);
    if (parts.empty())
        return std::nullopt;
    if (parts.size() == 1)
        return parts[0];
    return Problem(ProblemId::BothParts).with(std::move(parts[0])).with(std::move(parts[1]));
}

size_t lineBreaks(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // CR LF counts once, at its LF, and a CR counts only when no LF follows. "a", CR LF, "b",
        // CR, "c", LF gives 3.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    }
    return count;
}

// The punctuation a text ends with, after its blanks and line breaks: "." "!" "?" ":" or "…"
// (three full stops count as one "…"); empty when it ends otherwise.
// Whether a character after the last punctuation is passed over: blanks and line breaks, and
// what follows a sentence without ending it (an emoji, a symbol, its variation selector, joiner
// and skin tone).
bool passedAfterPunctuation(UChar32 c) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x202F)
        return true;
    if (c == 0xFE0F || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF))
        return true;
    const int8_t type = u_charType(c);
    return type == U_OTHER_SYMBOL || type == U_MODIFIER_SYMBOL || type == U_MATH_SYMBOL;
}

// Short words ending in a full stop that end a translation as words, not as a sentence; a
// translation may end with one where its original ends with no full stop.
constexpr std::u16string_view kAbbreviations[] = {
    // Russian
    u"вкл.",
    u"выкл.",
    u"мин.",
    u"макс.",
    u"сек.",
    u"ур.",
    u"оч.",
    u"ед.",
    u"шт.",
    u"др.",
    u"т.д.",
    u"т.п.",
    u"руб.",
    u"коп.",
    u"стр.",
    u"гл.",
    u"им.",
    u"г.",
    // German
    u"z.B.",
    u"bzw.",
    u"usw.",
    u"ca.",
    u"Nr.",
    u"inkl.",
    u"max.",
    u"min.",
    u"Std.",
    u"Min.",
    u"Sek.",
    // French
    u"etc.",
    u"env.",
    u"p.ex.",
    u"max.",
    u"min.",
    u"sec.",
    u"niv.",
    u"pts.",
};

// Whether `units` ends with an abbreviation of the list as a whole word.
bool endsWithAbbreviation(std::u16string_view units) {
    for (std::u16string_view abbreviation : kAbbreviations) {
        if (!units.ends_with(abbreviation))
            continue;
        const size_t start = units.size() - abbreviation.size();
        if (start == 0)
            return true;
        UChar32 before = 0;
        size_t at = start;
        U16_PREV(units.data(), 0, at, before);
        if (!u_isalnum(before))
            return true;
    }
    return false;
}

// The punctuation a text ends with, after what follows it without ending it: "." "!" "?" ":" or
// "…" ("..." counts as one); empty for none. `abbreviations` passes a full stop that ends one.
std::string_view endingPunctuation(std::string_view text, bool abbreviations = false) {
    // Most texts end in an ASCII character that nothing passes over: decided from the bytes.
    if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80 &&
        !passedAfterPunctuation(static_cast<unsigned char>(text.back())) &&
        !(abbreviations && text.back() == '.')) {
        if (text.ends_with("..."))
            return "\xE2\x80\xA6";
        switch (text.back()) {
            case '.':
                return ".";
            case '!':
                return "!";
            case '?':
                return "?";
            case ':':
                return ":";
            default:
                return {};
        }
    }
    const std::u16string whole = utf16FromLineText(text);
    std::u16string_view units = whole;
    while (!units.empty()) {
        size_t at = units.size();
        UChar32 c = 0;
        U16_PREV(units.data(), 0, at, c);
        if (!passedAfterPunctuation(c))
            break;
        units = units.substr(0, at);
    }
    if (units.ends_with(u"...") || units.ends_with(u"\u2026"))
        return "\xE2\x80\xA6";
    if (units.empty())
        return {};
    switch (units.back()) {
        case u'.':
            return abbreviations && endsWithAbbreviation(units) ? std::string_view() : ".";
        case u'!':
            return "!";
        case u'?':
            return "?";
        case u':':
            return ":";
        default:
            return {};
    }
}

std::optional<Problem> punctuationProblem(std::string_view original, std::string_view translation) {
    const std::string_view expected = endingPunctuation(original);
    std::string_view found = endingPunctuation(translation);
    // "вкл." ends a word where the original ends with none.
    if (found == "." && expected.empty())
        found = endingPunctuation(translation, true);
    if (expected == found)
        return std::nullopt;
    if (found.empty())
        return Problem(ProblemId::PunctuationMissing, {std::string(expected)});
    if (expected.empty())
        return Problem(ProblemId::PunctuationAdded, {std::string(found)});
    return Problem(ProblemId::PunctuationOther, {std::string(found), std::string(expected)});
}

std::optional<Problem> lengthProblem(std::string_view original, std::string_view translation) {
    TranslationLength length;
    length.originalChars = graphemeCount(original);
    // Characters are never more than the bytes that begin one: most translations are told
    // apart without finding their grapheme clusters.
    length.translationChars = static_cast<size_t>(std::ranges::count_if(
        translation, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (!length.muchLonger())
        return std::nullopt;
    length.translationChars = graphemeCount(translation);
    if (!length.muchLonger())
        return std::nullopt;
    char times[32];
    std::snprintf(times, sizeof times, "%.1f",
                  static_cast<double>(length.translationChars) /
                      static_cast<double>(std::max<size_t>(length.originalChars, 1)));
    return Problem(ProblemId::TimesAsLong, {times});
}

// Something a player reads: a letter of any alphabet (every byte from 0x80 starts or continues
// a character outside ASCII, and nearly all of those are letters).
bool hasLetter(std::string_view text) {
    return std::ranges::any_of(
        text, [](char c) { return isAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::string_view checkName(TranslationCheck check) {
    switch (check) {
        case TranslationCheck::Placeholders:
            return "placeholders";
        case TranslationCheck::Blanks:
            return "blanks";
        case TranslationCheck::LineBreaks:
            return "line-breaks";
        case TranslationCheck::Punctuation:
            return "punctuation";
        case TranslationCheck::Length:
            return "length";
        case TranslationCheck::Unwritable:
            return "unwritable";
        case TranslationCheck::Unchanged:
            return "unchanged";
        case TranslationCheck::Glyphs:
            return "glyphs";
        case TranslationCheck::Width:
            return "width";
        case TranslationCheck::Glossary:
            return "glossary";
        case TranslationCheck::Consistency:
            return "consistency";
    }
    return {};
}

bool sameAsOriginal(std::string_view original, std::string_view translation) {
    // The sizes settle most cases without building a string: a shorter translation is different,
    // one of equal size is compared byte by byte. Only a longer one has its line breaks adapted
    // first, so "A", CR LF, "B" is the same as an original "A", LF, "B".
    if (translation.size() < original.size())
        return false;
    if (translation.size() == original.size())
        return translation == original;
    return withLineBreaksOf(translation, original) == original;
}

std::vector<CheckFinding> checkTranslation(std::string_view original, std::string_view translation,
                                           TextKind kind) {
    std::vector<CheckFinding> findings;
    if (translation.empty())
        return findings;
    const auto add = [&](TranslationCheck check, std::optional<Problem> problem) {
        if (problem)
            findings.push_back(CheckFinding(check, std::move(*problem)));
    };
    add(TranslationCheck::Placeholders, placeholderProblem(original, translation));
    add(TranslationCheck::Blanks, blankProblem(original, translation));
    if (const size_t expected = lineBreaks(original), found = lineBreaks(translation);
        expected != found) {
        add(TranslationCheck::LineBreaks,
            Problem(ProblemId::LineBreaksDiffer)
                .with(counted(found, ProblemId::LineBreaks, ProblemId::NoLineBreak))
                .with(originalHas(expected)));
    }
    add(TranslationCheck::Punctuation, punctuationProblem(original, translation));
    add(TranslationCheck::Length, lengthProblem(original, translation));
    if (kind == TextKind::Ordinary && hasLetter(original) && sameAsOriginal(original, translation))
        add(TranslationCheck::Unchanged, Problem(ProblemId::OriginalItself));
    return findings;
}

FormatKind formatKindOf(std::string_view text) {
    size_t conversions = 0;
    bool loosePercent = false;
    size_t messages = 0;
    bool looseBrace = false;
    for (size_t i = 0; i < text.size();) {
        bool positional = false;
        if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                i += 2;
            } else if (size_t length = formatterConversion(text.substr(i), positional)) {
                ++conversions;
                i += length;
            } else {
                loosePercent = true;
                ++i;
            }
        } else if (text[i] == '{') {
            if (size_t length = messageFormatPlaceholder(text.substr(i))) {
                ++messages;
                i += length;
            } else {
                looseBrace = true;
                ++i;
            }
        } else {
            looseBrace = looseBrace || text[i] == '}' || text[i] == '\'';
            ++i;
        }
    }
    if (conversions > 0 && !loosePercent)
        return FormatKind::JavaPrintf;
    if (messages > 0 && conversions == 0 && !looseBrace)
        return FormatKind::JavaMessage;
    return FormatKind::None;
}

// Follows the order of the findings. checkTranslation adds at most one finding per check, so no
// name repeats in a list it made; no findings give an empty string.
std::string joinedCheckNames(const std::vector<CheckFinding>& findings) {
    std::string names;
    for (const CheckFinding& finding : findings) {
        if (!names.empty())
            names += ", ";
        names += checkName(finding.check);
    }
    return names;
}

}  // namespace lexorin
