#include "translation/migration.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "translation/translation_file.h"

namespace lexorin {

namespace {

constexpr std::string_view kClassSuffix = ".class";

/// The game's own classes in internal form: an archive's class entries; for a lone class, the
/// classes of its package (the only ones of the game it can know).
class GameClasses {
  public:
    explicit GameClasses(const TranslationFile& file) {
        if (const GameArchive* archive = file.archive()) {
            for (const std::string& entry : archive->entryNames()) {
                if (entry.size() > kClassSuffix.size() && entry.ends_with(kClassSuffix))
                    names_.insert(entry.substr(0, entry.size() - kClassSuffix.size()));
            }
            return;
        }
        const ClassFile* classFile = file.loneClass();
        if (!classFile)
            return;
        const CpInfo* thisClass = classFile->pool().entryAt(classFile->this_class);
        if (!thisClass || thisClass->tag() != kTagClass)
            return;
        std::optional<std::string_view> name =
            classFile->pool().utf8BytesAt(static_cast<const ClassCpInfo*>(thisClass)->name_index());
        if (!name)
            return;
        const size_t slash = name->rfind('/');
        package_ = slash == std::string_view::npos ? std::string()
                                                   : std::string(name->substr(0, slash + 1));
        lone_ = true;
    }

    bool holds(const std::string& name) const {
        if (!lone_)
            return names_.contains(name);
        return name.starts_with(package_) && name.find('/', package_.size()) == std::string::npos;
    }

  private:
    std::unordered_set<std::string> names_;
    std::string package_;
    bool lone_ = false;
};

/// What the matching needs of one build.
struct Build {
    const TranslationFile& file;
    GameClasses classes;
    /// The positions of the lines showing each original, in list order.
    std::unordered_map<std::string, std::vector<size_t>> byText;
    /// Each unit's name as the lists print it, and whether rule 2 may match by it.
    std::vector<std::string> entryNames;
    std::vector<bool> meaningfulNames;

    explicit Build(const TranslationFile& translationFile)
        : file(translationFile), classes(translationFile) {
        const FileLines& lines = file.lines();
        for (size_t position = 0; position < lines.count(); ++position)
            byText[lines.text(position)].push_back(position);
        const std::string fileName = std::filesystem::path(file.path()).filename().string();
        for (const TranslationUnit& unit : file.units()) {
            const std::string name = unit.entryName.empty() ? fileName : unit.entryName;
            entryNames.push_back(name);
            meaningfulNames.push_back(unit.kind() == UnitKind::Resource || !obfuscated(name));
        }
    }

    /// An obfuscator names classes by one or two letters: "a.class", "com/b/ab.class".
    static bool obfuscated(std::string_view name) {
        const size_t slash = name.rfind('/');
        std::string_view simple = slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (simple.ends_with(kClassSuffix))
            simple.remove_suffix(kClassSuffix.size());
        return simple.size() <= 2;
    }

    MigrationLine named(size_t position) const {
        const size_t unit = file.lines().unitIndexAt(position);
        return {entryNames[unit], position - file.units()[unit].first, file.lines().text(position)};
    }
};

/// How well a line of the old build is loaded as a line of the new one is.
struct LoadLikeness {
    bool sameDescriptor = false;
    /// Neighbouring texts the two share, at the best pair of uses, and whether they share all.
    size_t common = 0;
    bool allCommon = false;
};

std::vector<std::string> neighbourTexts(const FileLines& lines, const LineUse& use) {
    std::vector<std::string> texts;
    for (size_t position : use.before)
        texts.push_back(lines.text(position));
    for (size_t position : use.after)
        texts.push_back(lines.text(position));
    return texts;
}

LoadLikeness likeness(const Build& to, size_t toLine, const Build& from, size_t fromLine) {
    LoadLikeness best;
    const LineContext& toContext = to.file.contexts().of(toLine);
    const LineContext& fromContext = from.file.contexts().of(fromLine);
    for (const LineUse& toUse : toContext.uses) {
        const std::string toPattern = descriptorPattern(
            toUse.descriptor, [&](const std::string& name) { return to.classes.holds(name); });
        const std::vector<std::string> toTexts = neighbourTexts(to.file.lines(), toUse);
        for (const LineUse& fromUse : fromContext.uses) {
            const std::string fromPattern = descriptorPattern(
                fromUse.descriptor,
                [&](const std::string& name) { return from.classes.holds(name); });
            if (fromPattern != toPattern)
                continue;
            // Neighbours in common as a multiset: a text loaded twice counts twice only when
            // both builds load it twice.
            std::vector<std::string> left = neighbourTexts(from.file.lines(), fromUse);
            size_t common = 0;
            for (const std::string& text : toTexts) {
                auto found = std::find(left.begin(), left.end(), text);
                if (found != left.end()) {
                    ++common;
                    left.erase(found);
                }
            }
            const bool all = common == toTexts.size() && left.empty();
            if (!best.sameDescriptor || common > best.common ||
                (common == best.common && all && !best.allCommon)) {
                best = {true, common, all};
            }
        }
    }
    return best;
}

/// One rule's answer: the lines of the old build it points to.
struct Candidates {
    std::vector<size_t> lines;
    /// Rule 1 only: whether the lines chosen share every neighbour with the new line.
    std::vector<bool> sure;
};

/// What `candidates`' lines became in the old build: their distinct translations, and whether
/// some line was left untranslated.
struct Outcomes {
    std::vector<std::string> translations;
    bool untranslated = false;
};

Outcomes outcomesOf(const FileLines& lines, const Candidates& candidates) {
    Outcomes found;
    for (size_t position : candidates.lines) {
        const std::string& translation = lines.record(position).translation;
        if (translation.empty())
            found.untranslated = true;
        else if (std::find(found.translations.begin(), found.translations.end(), translation) ==
                 found.translations.end())
            found.translations.push_back(translation);
    }
    return found;
}

Candidates sameLoad(const Build& to, size_t toLine, const Build& from,
                    const std::vector<size_t>& originals) {
    Candidates chosen;
    if (to.file.unitAt(toLine).kind() != UnitKind::Class)
        return chosen;
    // The most neighbours in common; among as many, sharing every one is the better.
    std::pair<size_t, bool> best{0, false};
    for (size_t fromLine : originals) {
        if (from.file.unitAt(fromLine).kind() != UnitKind::Class)
            continue;
        const LoadLikeness like = likeness(to, toLine, from, fromLine);
        // Loaded alike, and alike around: some neighbour shared, or neither has any.
        if (!like.sameDescriptor || (like.common == 0 && !like.allCommon))
            continue;
        const std::pair<size_t, bool> rank{like.common, like.allCommon};
        if (!chosen.lines.empty() && rank < best)
            continue;
        if (chosen.lines.empty() || rank > best) {
            chosen = {};
            best = rank;
        }
        chosen.lines.push_back(fromLine);
        chosen.sure.push_back(like.allCommon);
    }
    return chosen;
}

Candidates sameEntry(const Build& to, size_t toLine, const Build& from,
                     const std::vector<size_t>& originals) {
    Candidates chosen;
    const size_t toUnit = to.file.lines().unitIndexAt(toLine);
    if (!to.meaningfulNames[toUnit])
        return chosen;
    for (size_t fromLine : originals) {
        const size_t fromUnit = from.file.lines().unitIndexAt(fromLine);
        if (from.meaningfulNames[fromUnit] && from.entryNames[fromUnit] == to.entryNames[toUnit] &&
            from.file.units()[fromUnit].kind() == to.file.units()[toUnit].kind())
            chosen.lines.push_back(fromLine);
    }
    return chosen;
}

/// A file of lines the old build chose to write in UTF-8 (so that it can carry Cyrillic; its side
/// file keeps the choice, whatever its file now holds) is written so in
/// the new build too, or the translations it takes would be refused.
size_t carryUtf8Choices(const Build& old, const Build& fresh, TranslationFile& to) {
    size_t chosen = 0;
    for (size_t unit = 0; unit < fresh.entryNames.size(); ++unit) {
        const TranslationUnit& entry = to.units()[unit];
        if (entry.count == 0 || !entry.canWriteAsUtf8() || entry.writesAsUtf8())
            continue;
        for (size_t k = 0; k < old.entryNames.size(); ++k) {
            if (old.entryNames[k] == fresh.entryNames[unit] &&
                old.file.units()[k].encodingChoice() == "UTF-8" && !entry.writesAsUtf8()) {
                to.unitAt(entry.first).setWritesAsUtf8(true);
                ++chosen;
            }
        }
    }
    return chosen;
}

/// The game's font section of the side file ([#font]) comes along with the lines.
void carryGameFont(const TranslationFile& from, TranslationFile& to) {
    // TO's own letter map and alphabets, where it has any, stay.
    const FontSettings& carried = from.fonts().settings();
    const FontSettings& own = to.fonts().settings();
    if ((!carried.alphabets.empty() || !carried.letters.empty()) && own.alphabets.empty() &&
        own.letters.empty()) {
        // Another build is often for another screen: its width stays TO's own.
        FontSettings settings = carried;
        settings.screenWidth = own.screenWidth;
        to.carryFontSettings(std::move(settings));
    }
}

}  // namespace

MigrationReport migrateTranslations(const TranslationFile& from, TranslationFile& to) {
    const Build old(from);
    const Build fresh(to);
    MigrationReport report;
    FileLines& lines = to.lines();
    const FileLines& oldLines = from.lines();
    for (size_t position = 0; position < lines.count(); ++position) {
        data& record = lines.record(position);
        if (!record.translation.empty()) {
            ++report.kept;
            continue;
        }
        const std::string& text = lines.text(position);
        auto found = old.byText.find(text);
        if (found == old.byText.end()) {
            report.added.push_back(fresh.named(position));
            continue;
        }
        const std::vector<size_t>& originals = found->second;

        std::optional<std::string> translation;
        bool sure = false;
        Candidates taken;
        bool several = false;
        for (MigrationRule rule : {MigrationRule::SameLoad, MigrationRule::SameEntry,
                                   MigrationRule::OnceInEach, MigrationRule::OneTranslation}) {
            Candidates candidates;
            switch (rule) {
                case MigrationRule::SameLoad:
                    candidates = sameLoad(fresh, position, old, originals);
                    break;
                case MigrationRule::SameEntry:
                    candidates = sameEntry(fresh, position, old, originals);
                    break;
                case MigrationRule::OnceInEach:
                    if (originals.size() == 1 && fresh.byText.at(text).size() == 1)
                        candidates.lines = originals;
                    break;
                case MigrationRule::OneTranslation:
                    candidates.lines = originals;
                    break;
            }
            const Outcomes outcomes = outcomesOf(oldLines, candidates);
            const std::vector<std::string>& translations = outcomes.translations;
            if (translations.size() > 1)
                several = true;
            // A line the rule finds left untranslated is one outcome too, but for the last
            // rule, which asks only what the text became wherever it was translated.
            const bool untranslated =
                outcomes.untranslated && rule != MigrationRule::OneTranslation;
            if (untranslated && translations.empty()) {
                // The line was left untranslated in the old build: so it stays, rather than
                // taking what the same text became elsewhere.
                several = false;
                break;
            }
            if (translations.size() != 1 || untranslated)
                continue;
            translation = translations.front();
            taken = std::move(candidates);
            if (rule == MigrationRule::SameLoad) {
                for (size_t k = 0; k < taken.lines.size(); ++k)
                    sure = sure || (taken.sure[k] &&
                                    oldLines.record(taken.lines[k]).translation == *translation);
            }
            break;
        }
        if (!translation) {
            if (several)
                report.ambiguous.push_back(fresh.named(position));
            continue;
        }

        // The note and the review state of the old lines that gave the translation.
        bool oldNeedsReview = false;
        std::string note;
        for (size_t line : taken.lines) {
            const data& oldRecord = oldLines.record(line);
            if (oldRecord.translation != *translation)
                continue;
            oldNeedsReview = oldNeedsReview || oldRecord.needsReview;
            if (note.empty())
                note = oldRecord.note;
        }
        record.translation = *translation;
        record.needsReview = !sure || oldNeedsReview;
        if (record.note.empty())
            record.note = std::move(note);
        ++report.matched;
        if (record.needsReview)
            ++report.toReview;
        report.changed.push_back(position);
    }

    for (size_t position = 0; position < oldLines.count(); ++position) {
        if (!oldLines.record(position).translation.empty() &&
            !fresh.byText.contains(oldLines.text(position)))
            report.gone.push_back(old.named(position));
    }
    report.utf8Chosen = carryUtf8Choices(old, fresh, to);
    carryGameFont(from, to);
    return report;
}

Problem summaryLine(const MigrationReport& report) {
    return Problem(ProblemId::Migrated,
                   {std::to_string(report.matched), std::to_string(report.toReview),
                    std::to_string(report.ambiguous.size()), std::to_string(report.kept),
                    std::to_string(report.added.size()), std::to_string(report.gone.size())});
}

}  // namespace lexorin
