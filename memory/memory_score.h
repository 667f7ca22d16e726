// How close two originals are: the edit distance in UTF-16 code units and the score made of it.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexorin {

/// The Levenshtein distance between `a` and `b` in code units (an insertion, a deletion or a
/// substitution of one unit each cost 1), case and blanks counted.
size_t editDistance(std::u16string_view a, std::u16string_view b);

/// As editDistance, but gives up once the distance is sure to be above `limit`, returning
/// `limit + 1` then.
size_t editDistanceWithin(std::u16string_view a, std::u16string_view b, size_t limit);

/// `round(100 × (1 − d / max(len(a), len(b))))`, rounding halves up, with `d` the edit distance:
/// 100 for identical texts (two empty ones included) and only for them, so a long text one unit
/// off scores 99.
int matchScore(std::u16string_view a, std::u16string_view b);

/// The largest edit distance at which two texts, the longer of them `length` units long, still
/// score at least `minScore` (1 to 99).
size_t maxDistanceFor(size_t length, int minScore);

}  // namespace lexorin
