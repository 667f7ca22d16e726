// The consistency check of the open file: lines with the same original (compared exactly, as
// Apply to Identical Texts compares) and different translations each fail it, the finding listing
// the variants with their counts. A line marked "differs on purpose" is left out, of the count
// too. Worked out for the whole file at its first use, and again after any change.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/translation_checks.h"
#include "translation/translation_unit.h"

namespace lexorin {

class FileConsistency {
  public:
    /// `units` must outlive this object.
    explicit FileConsistency(const UnitList& units) : units_(units) {}

    /// The finding of line `position` were its translation `translation` (empty: none).
    std::optional<CheckFinding> of(size_t position, std::string_view translation) const;
    /// The lines with line `position`'s original, itself included.
    std::vector<size_t> sameOriginal(size_t position) const;
    /// Any line may have changed.
    void forget() { built_ = false; }

  private:
    struct Group {
        std::vector<size_t> positions;
        /// Each counted translation with the number of lines holding it.
        std::map<std::string, size_t> counts;
    };
    const Group* groupOf(size_t position) const;

    const UnitList& units_;
    mutable bool built_ = false;
    mutable std::unordered_map<std::string, Group> groups_;
};

}  // namespace lexorin
