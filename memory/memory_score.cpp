#include "memory/memory_score.h"

#include <algorithm>
#include <vector>

namespace lexorin {

size_t editDistance(std::u16string_view a, std::u16string_view b) {
    return editDistanceWithin(a, b, std::max(a.size(), b.size()));
}

size_t editDistanceWithin(std::u16string_view a, std::u16string_view b, size_t limit) {
    if (a.size() < b.size())
        std::swap(a, b);
    // The distance is at least the difference of the lengths.
    if (a.size() - b.size() > limit)
        return limit + 1;
    if (b.empty())
        return a.size();
    // One row of the table at a time; a row whose every cell is past the limit ends the work.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        size_t smallest = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
            smallest = std::min(smallest, row[j]);
        }
        if (smallest > limit)
            return limit + 1;
    }
    return std::min(row[b.size()], limit + 1);
}

namespace {

// round(100 × (L − d) / L) with halves rounded up, in integers.
int roundedScore(size_t length, size_t distance) {
    return static_cast<int>((200 * (length - distance) + length) / (2 * length));
}

}  // namespace

int matchScore(std::u16string_view a, std::u16string_view b) {
    if (a == b)
        return 100;
    const size_t length = std::max(a.size(), b.size());
    return std::min(99, roundedScore(length, editDistance(a, b)));
}

size_t maxDistanceFor(size_t length, int minScore) {
    // score >= m  <=>  200 (L - d) + L >= 2 L m  <=>  d <= L (201 - 2 m) / 200.
    const int m = std::clamp(minScore, 1, 100);
    return length * static_cast<size_t>(201 - 2 * m) / 200;
}

}  // namespace lexorin
