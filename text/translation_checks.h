// Checks of a translation against its original, for the mistakes a game shows only on the phone:
// a placeholder lost (the game's formatter fails), a blank lost at either end (words glued
// together), line breaks or ending punctuation changed, a text grown too wide for the screen, a
// line left as it was. Each finding is a hint; nothing is refused because of one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"
#include "text/text_kind.h"

namespace lexorin {

enum class TranslationCheck {
    Placeholders,
    Blanks,
    LineBreaks,
    Punctuation,
    Length,
    /// What a save would refuse: too long for its entry, a character its file cannot carry.
    /// Told by the line's unit (translation/file_checks.h), not by the texts alone.
    Unwritable,
    Unchanged,
    /// A line drawn with a game's own font holds a character the font cannot draw; told where
    /// the font is known (translation/file_fonts.h), never by checkTranslation.
    Glyphs,
    /// A line drawn with a game's own font is wider than the game's screen; told where the
    /// font's picture and the screen's width are known (translation/file_fonts.h).
    Width,
    /// The original holds a glossary term and the translation none of its agreed translations;
    /// told where a glossary is given (text/glossary_terms.h).
    Glossary,
    /// Lines of one file with the same original have different translations; told by the
    /// file (translation/file_consistency.h).
    Consistency,
};

/// The check's name as `lint` prints it: "placeholders", "blanks", "line-breaks", "punctuation",
/// "length", "unwritable", "unchanged", "glyphs", "width", "glossary", "consistency".
std::string_view checkName(TranslationCheck check);

/// One failed check of a line: the problem, and its short English message ("%d missing").
struct CheckFinding {
    CheckFinding(TranslationCheck failed, Problem why)
        : check(failed), message(englishText(why)), problem(std::move(why)) {}
    TranslationCheck check;
    std::string message;
    Problem problem;

    friend bool operator==(const CheckFinding& a, const CheckFinding& b) {
        return a.check == b.check && a.message == b.message;
    }
};

/// Whether `translation` is the original itself, line breaks as the class would store them.
bool sameAsOriginal(std::string_view original, std::string_view translation);

/// Every check of `translation` against `original`, in the order of TranslationCheck; both are
/// line texts, the translation with its line breaks as typed (CR LF). An empty translation is
/// not checked. `kind` is what the original is taken for: a text probably not for translation
/// (any kind but Ordinary) may stay unchanged.
std::vector<CheckFinding> checkTranslation(std::string_view original, std::string_view translation,
                                           TextKind kind);

/// Which formatter's placeholders a text holds, for the checkers of other tools (a PO file's
/// format flag).
enum class FormatKind {
    None,
    /// java.util.Formatter: "%d", "%1$s"; every "%" of the text is one of them or "%%".
    JavaPrintf,
    /// java.text.MessageFormat: "{0}", "{1,number}"; every brace is one of them, and no
    /// apostrophe (which the formatter takes for a quote) stands in the text.
    JavaMessage,
};

/// The formatter whose placeholders `text` (a line text) holds by the placeholders check's own
/// rule; None when it holds none, or a "%" or brace that rule does not take for one.
FormatKind formatKindOf(std::string_view text);

/// The findings' check names joined for a status line: "placeholders, length".
std::string joinedCheckNames(const std::vector<CheckFinding>& findings);

}  // namespace lexorin
