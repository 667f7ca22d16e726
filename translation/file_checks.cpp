#include "translation/file_checks.h"

#include "text/shared_lines.h"
#include "translation/translation_file.h"

namespace lexorin {

const std::vector<CheckFinding>& FileChecks::of(size_t position) const {
    const FileLines lines(units_);
    if (kept_.size() != lines.count())
        kept_.assign(lines.count(), Kept{});
    Kept& kept = kept_[position];
    if (!kept.fresh) {
        kept.findings = check(position, lines.record(position).translation);
        kept.fresh = true;
    }
    return kept.findings;
}

std::vector<CheckFinding> FileChecks::check(size_t position, std::string_view translation) const {
    const FileLines lines(units_);
    const std::string& original = lines.text(position);
    // What the original is taken for matters only to a translation that left it as it was, and
    // finding record component names takes a pass over the class.
    const TextKind kind =
        sameAsOriginal(original, translation) ? kindOf(position) : TextKind::Ordinary;
    return checkTranslation(original, translation, kind);
}

TextKind FileChecks::kindOf(size_t position) const {
    const FileLines lines(units_);
    const size_t unitIndex = lines.unitIndexAt(position);
    if (recordComponentNames(unitIndex, position - units_[unitIndex].first))
        return TextKind::RecordComponentNames;
    return guessTextKind(lines.text(position));
}

bool FileChecks::recordComponentNames(size_t unitIndex, size_t line) const {
    if (recordNames_.size() != units_.size()) {
        recordNames_.assign(units_.size(), {});
        recordNamesFound_.assign(units_.size(), false);
    }
    if (!recordNamesFound_[unitIndex]) {
        const TranslationUnit& unit = units_[unitIndex];
        std::vector<bool>& names = recordNames_[unitIndex];
        if (unit.classFile && unit.lines) {
            for (const SharedLine& shared : sharedLines(*unit.classFile, *unit.lines)) {
                if (!shared.recordComponentNames)
                    continue;
                if (shared.position >= names.size())
                    names.resize(shared.position + 1);
                names[shared.position] = true;
            }
        }
        recordNamesFound_[unitIndex] = true;
    }
    const std::vector<bool>& names = recordNames_[unitIndex];
    return line < names.size() && names[line];
}

void FileChecks::lineChanged(size_t position) {
    if (position < kept_.size())
        kept_[position].fresh = false;
}

void FileChecks::forget() {
    kept_.clear();
}

}  // namespace lexorin
