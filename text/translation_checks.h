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
};

/// The check's name as `lint` prints it: "placeholders", "blanks", "line-breaks", "punctuation",
/// "length", "unwritable", "unchanged".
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

/// The findings' check names joined for a status line: "placeholders, length".
std::string joinedCheckNames(const std::vector<CheckFinding>& findings);

}  // namespace lexorin
