// The consistency check of the open file: lines with the same original (compared exactly, as
// Apply to Identical Texts compares) and different translations each fail it, the finding listing
// the variants with their counts. A line marked "differs on purpose" is left out, of the count
// too. Worked out for the whole file at its first use, and again after any change.
#pragma once

#include <cstddef>
#include <cstdint>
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
    /// Any line may have changed; what was worked out is given back.
    void forget();

  private:
    /// Groups the lines by original, once.
    void build() const;
    /// The group of line `position`; none past the list.
    std::optional<uint32_t> groupOf(size_t position) const;
    /// Each counted translation of the lines of `group` with the number holding it.
    const std::map<std::string, size_t>& countsOf(uint32_t group) const;

    const UnitList& units_;
    mutable bool built_ = false;
    // A game holds hundreds of thousands of lines, nearly all with an original of their own: the
    // groups are runs of one array of positions, named by 32-bit indexes (no file holds 2^32
    // lines), and only a group of several lines gets its counts, when first asked.
    /// Every position, those of one original together, each group in position order.
    mutable std::vector<uint32_t> byOriginal_;
    /// Where each group's run in byOriginal_ begins, and past the last one its end.
    mutable std::vector<uint32_t> groupStart_;
    /// By position: its group.
    mutable std::vector<uint32_t> groupOfLine_;
    mutable std::unordered_map<uint32_t, std::map<std::string, size_t>> counts_;
};

}  // namespace lexorin
