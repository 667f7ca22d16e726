// Taking the translations of one build of a game into another build of it. Builds for other
// phones and screen sizes hold mostly the same texts, but an obfuscator renames their classes
// per build and the texts move, so a side file's keys (positions per class) no longer fit. Each
// line of the new build is found again among the old build's lines by its original and by how
// it is loaded, in four rules from surest to loosest; a line that stays in doubt is listed
// rather than guessed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/problem.h"

namespace lexorin {

class TranslationFile;

/// How a line of the new build found its translation.
enum class MigrationRule {
    /// The same original loaded the same way: a method of the same descriptor (the game's own
    /// class names aside) with the most neighbouring texts in common.
    SameLoad,
    /// The same original in an entry of the same name, where names are not an obfuscator's.
    SameEntry,
    /// The same original appearing once in each build.
    OnceInEach,
    /// The same original with one translation wherever it appears in the old build.
    OneTranslation,
};

/// A line named in a migration's lists: its entry (the file's name for a lone class), its
/// position in the entry's own list (its key in the side file) and its original.
struct MigrationLine {
    std::string entry;
    size_t position = 0;
    std::string text;
};

struct MigrationReport {
    /// Lines of the new build given a translation, and how many of them need review.
    size_t matched = 0;
    size_t toReview = 0;
    /// Lines left untranslated because several different translations were candidates.
    std::vector<MigrationLine> ambiguous;
    /// Lines the new build had translated already, left as they were.
    size_t kept = 0;
    /// Lines of the new build whose original the old build does not hold.
    std::vector<MigrationLine> added;
    /// Translated lines of the old build whose original the new build does not hold.
    std::vector<MigrationLine> gone;
    /// The positions (of the whole list) of the lines given a translation, in order.
    std::vector<size_t> changed;
    /// Files of lines now written in UTF-8 because the old build writes them so.
    size_t utf8Chosen = 0;
};

/// Gives every untranslated line of `to` the translation of the line of `from` that it is, by
/// the first rule that gives one candidate translation (MigrationRule, in order; a line whose
/// rule finds only lines left untranslated in `from` stays untranslated), with that
/// line's note when `to`'s line has none. A line matched by anything but the same load with
/// every neighbour in common, or whose old translation needs review, is marked as needing
/// review. A file of lines the old build chose to write in UTF-8 is written so in `to` too.
/// `from`'s lines must hold their originals (its side file read, with the originals it
/// remembers); `to`'s translations are never changed.
MigrationReport migrateTranslations(const TranslationFile& from, TranslationFile& to);

/// "matched 5 (2 to review), ambiguous 1, kept 0, new 1, gone 1".
Problem summaryLine(const MigrationReport& report);

/// A method or field descriptor with the class names `isGameClass` says are the game's own
/// (internal form, "a" or "com/game/Menu") written as "L?;": "(La;Ljava/lang/String;)V" is
/// "(L?;Ljava/lang/String;)V". What the obfuscator renames per build drops out; the JDK's and
/// the phone's classes, which no build renames, stay.
template <typename IsGameClass>
std::string descriptorPattern(const std::string& descriptor, const IsGameClass& isGameClass) {
    std::string pattern;
    pattern.reserve(descriptor.size());
    for (size_t at = 0; at < descriptor.size(); ++at) {
        if (descriptor[at] != 'L') {
            pattern += descriptor[at];
            continue;
        }
        const size_t end = descriptor.find(';', at);
        if (end == std::string::npos) {
            pattern.append(descriptor, at, std::string::npos);
            break;
        }
        const std::string name = descriptor.substr(at + 1, end - at - 1);
        pattern += isGameClass(name) ? std::string("L?;") : "L" + name + ";";
        at = end;
    }
    return pattern;
}

}  // namespace lexorin
