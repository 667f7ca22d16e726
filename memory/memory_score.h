// How close two originals are: the edit distance in UTF-16 code units and the score made of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin {

/// The Levenshtein distance between `a` and `b` in code units (an insertion, a deletion or a
/// substitution of one unit each cost 1), case and blanks counted.
size_t editDistance(std::u16string_view a, std::u16string_view b);

/// As editDistance, but gives up once the distance is sure to be above `limit`, returning
/// `limit + 1` then.
size_t editDistanceWithin(std::u16string_view a, std::u16string_view b, size_t limit);

/// Measures many texts against one, with Myers's bit-parallel form of the edit distance: 64 rows
/// of the table a machine word.
class DistanceMeasure {
  public:
    explicit DistanceMeasure(std::u16string_view pattern);
    /// editDistanceWithin(pattern, text, limit), as that gives it.
    size_t within(std::u16string_view text, size_t limit);

  private:
    /// Where the unit stands in the pattern, as bits, a word per block; none when nowhere.
    const uint64_t* equal(char16_t unit) const;

    std::u16string pattern_;
    size_t blocks_;
    /// The bits of the units below kDirectUnits (Latin and Cyrillic) by unit, the others in a
    /// short list.
    static constexpr size_t kDirectUnits = 0x500;
    std::vector<uint64_t> direct_;
    struct Other {
        char16_t unit;
        std::vector<uint64_t> bits;
    };
    std::vector<Other> others_;
    std::vector<uint64_t> positive_;
    std::vector<uint64_t> negative_;
};

/// How many code units of a text fall in each of 64 buckets (by the unit's low six bits, which
/// keep the letters of Latin and of Cyrillic apart), 255 at most: what a cheap lower bound of the
/// edit distance reads (bagDistance), before the distance itself is measured.
using CharacterBag = std::array<uint8_t, 64>;
CharacterBag characterBag(std::u16string_view text);

/// A lower bound of the edit distance between the texts of two bags: an insertion or a deletion
/// changes one count by one, a substitution two, so the distance is at least the larger of what
/// one text holds more and what it holds fewer of. Merging units into buckets and counts into 255
/// only lowers it.
size_t bagDistance(const CharacterBag& a, const CharacterBag& b);

/// `round(100 × (1 − d / max(len(a), len(b))))`, rounding halves up, with `d` the edit distance:
/// 100 for identical texts (two empty ones included) and only for them, so a long text one unit
/// off scores 99.
int matchScore(std::u16string_view a, std::u16string_view b);

/// The largest edit distance at which two texts, the longer of them `length` units long, still
/// score at least `minScore` (1 to 99).
size_t maxDistanceFor(size_t length, int minScore);

}  // namespace lexorin
