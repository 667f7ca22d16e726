/*
 * Gathers the findings of a line and keeps them until something they depend on changes. of()
 * answers from kept_ and calls check() for a line that is not fresh; check() runs the text checks,
 * then asks the line's unit, the fonts, the glossary and the other lines with the same original.
 * Since nothing here watches the translations, whoever changes one must call lineChanged() or
 * forget(), or of() goes on giving the old findings.
 */
#include "translation/file_checks.h"

#include <algorithm>
#include "classfile/class_file.h"
#include "classfile/utf8_uses.h"

#include "text/glossary_terms.h"
#include "text/receiver_marks.h"
#include "text/shared_lines.h"
#include "translation/file_consistency.h"
#include "translation/file_contexts.h"
#include "translation/file_fonts.h"
#include "translation/translation_file.h"

namespace lexorin {

FileChecks::FileChecks(const UnitList& units)
    : units_(units), consistency_(std::make_unique<FileConsistency>(units)) {}
FileChecks::~FileChecks() = default;

const std::vector<CheckFinding>& FileChecks::of(size_t position) const {
    const FileLines lines(units_);
    // Also how a cleared kept_ comes back: setGlossary() and forget() leave it empty, and the next
    // ask makes room for every line, none fresh. References returned earlier do not outlast this.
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
    std::vector<CheckFinding> findings = checkTranslation(original, translation, kind);
    if (translation.empty())
        return findings;
    // What the entry can take is its unit's to say; it goes where its check stands in order.
    const size_t unitIndex = lines.unitIndexAt(position);
    const TranslationUnit& unit = *units_[unitIndex];
    std::optional<Problem> reason = unit.unwritableReason(position - unit.first, translation);
    if (reason) {
        // The place before the first finding whose check comes later in the enum, or the end when
        // there is none; this relies on checkTranslation's findings being in enum order.
        auto at = std::ranges::find_if(findings, [](const CheckFinding& finding) {
            return finding.check > TranslationCheck::Unwritable;
        });
        findings.insert(at, CheckFinding(TranslationCheck::Unwritable, std::move(*reason)));
    }
    if (fonts_) {
        if (std::optional<CheckFinding> glyphs = fonts_->glyphs(position, translation))
            findings.push_back(std::move(*glyphs));
        fonts_->measureChecks(position, original, translation, findings);
    }
    if (glossary_) {
        for (CheckFinding& finding : glossary_->check(original, translation))
            findings.push_back(std::move(finding));
    }
    // Compares the translation passed in, not the stored one, so text still being typed is counted
    // as this line's variant.
    if (std::optional<CheckFinding> variants = consistency_->of(position, translation))
        findings.push_back(std::move(*variants));
    return findings;
}

TextKind FileChecks::kindOf(size_t position) const {
    const FileLines lines(units_);
    const size_t unitIndex = lines.unitIndexAt(position);
    if (contexts_) {
        // The call that receives the text outranks the rest; only without a mark are record
        // component names tried, and last the look of the text.
        if (const ReceiverMark mark = contexts_->of(position).mark; mark != ReceiverMark::None)
            return textKindOf(mark);
    }
    if (recordComponentNames(unitIndex, position - units_[unitIndex]->first))
        return TextKind::RecordComponentNames;
    return guessTextKind(lines.text(position));
}

bool FileChecks::recordComponentNames(size_t unitIndex, size_t line) const {
    const TranslationUnit& unit = *units_[unitIndex];
    if (!unit.classFile() || !unit.lines)
        return false;
    if (uses_.size() != units_.size())
        uses_.resize(units_.size());
    // Built once per unit and kept even through forget(), which is sound only while the classes do
    // not change.
    if (!uses_[unitIndex])
        uses_[unitIndex] = std::make_unique<Utf8Uses>(*unit.classFile());
    return listsRecordComponentNames(unit.classFile()->pool(), *uses_[unitIndex],
                                     unit.lines->record(line).cpIndex);
}

void FileChecks::setGlossary(std::shared_ptr<const TermMatcher> glossary) {
    // The same object means no change, so the findings stay; a glossary with new terms has to come
    // as a new object.
    if (glossary == glossary_)
        return;
    glossary_ = std::move(glossary);
    kept_.clear();
}

void FileChecks::lineChanged(size_t position) {
    if (position < kept_.size())
        kept_[position].fresh = false;
    for (size_t same : consistency_->sameOriginal(position)) {
        if (same < kept_.size())
            kept_[same].fresh = false;
    }
    consistency_->forget();
}

void FileChecks::forget() {
    std::vector<Kept>().swap(kept_);  // its room too
    consistency_->forget();
}

}  // namespace lexorin
