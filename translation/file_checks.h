// The checks of the open file's lines (text/translation_checks.h), worked out for a line when it
// is first asked about and kept until its translation changes: the list asks for the lines it
// draws, and moving to the next finding asks again and again.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text_kind.h"
#include "text/translation_checks.h"

namespace lexorin {

struct TranslationUnit;

class FileChecks {
  public:
    /// `units` must outlive this object; their classes must not change.
    explicit FileChecks(const std::vector<TranslationUnit>& units) : units_(units) {}

    /// The findings of line `position` (inside the list) with its stored translation.
    const std::vector<CheckFinding>& of(size_t position) const;
    /// `translation` checked as line `position`'s, such as one being typed; nothing is kept.
    std::vector<CheckFinding> check(size_t position, std::string_view translation) const;
    /// What line `position`'s original is taken for: a record's component names when the class
    /// hands it to ObjectMethods.bootstrap, otherwise as its looks tell.
    TextKind kindOf(size_t position) const;

    /// Line `position`'s translation changed.
    void lineChanged(size_t position);
    /// Any line may have changed.
    void forget();

  private:
    struct Kept {
        bool fresh = false;
        std::vector<CheckFinding> findings;
    };
    /// Whether line `line` of unit `unitIndex` lists a record's component names; worked out for
    /// the whole class on the first ask, as it takes a pass over the class.
    bool recordComponentNames(size_t unitIndex, size_t line) const;

    const std::vector<TranslationUnit>& units_;
    mutable std::vector<Kept> kept_;
    /// By unit: the unit's lines that list record component names (empty until worked out).
    mutable std::vector<std::vector<bool>> recordNames_;
    mutable std::vector<bool> recordNamesFound_;
};

}  // namespace lexorin
