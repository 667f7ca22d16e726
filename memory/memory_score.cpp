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

DistanceMeasure::DistanceMeasure(std::u16string_view pattern)
    : pattern_(pattern), blocks_((pattern.size() + 63) / 64) {
    direct_.assign(kDirectUnits * blocks_, 0);
    for (size_t i = 0; i < pattern_.size(); ++i) {
        const char16_t unit = pattern_[i];
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (unit < kDirectUnits) {
            direct_[unit * blocks_ + i / 64] |= bit;
            continue;
        }
        auto found = std::ranges::find(others_, unit, &Other::unit);
        if (found == others_.end()) {
            others_.push_back({unit, std::vector<uint64_t>(blocks_, 0)});
            found = others_.end() - 1;
        }
        found->bits[i / 64] |= bit;
    }
    positive_.resize(blocks_);
    negative_.resize(blocks_);
}

const uint64_t* DistanceMeasure::equal(char16_t unit) const {
    if (unit < kDirectUnits)
        return &direct_[unit * blocks_];
    for (const Other& other : others_) {
        if (other.unit == unit)
            return other.bits.data();
    }
    return nullptr;
}

size_t DistanceMeasure::within(std::u16string_view text, size_t limit) {
    const size_t m = pattern_.size();
    const size_t n = text.size();
    if ((m > n ? m - n : n - m) > limit)
        return limit + 1;
    if (m == 0 || n == 0)
        return std::min(std::max(m, n), limit + 1);
    // Myers's bit vectors, 64 rows of the table's column to a word (Hyyrö's form for the
    // distance between whole texts): each column's vertical differences, and the last row's
    // cell in `score`.
    if (blocks_ == 1) {
        // One word: the loop without the carries between blocks.
        uint64_t positive = ~uint64_t{0};
        uint64_t negative = 0;
        const uint64_t last = uint64_t{1} << (m - 1);
        size_t score = m;
        for (size_t j = 0; j < n; ++j) {
            const char16_t unit = text[j];
            const uint64_t* bits = unit < kDirectUnits ? &direct_[unit] : equal(unit);
            const uint64_t eq = bits ? *bits : 0;
            const uint64_t xv = eq | negative;
            const uint64_t xh = (((eq & positive) + positive) ^ positive) | eq;
            uint64_t ph = negative | ~(xh | positive);
            uint64_t mh = positive & xh;
            score += (ph & last) != 0;
            score -= (mh & last) != 0;
            ph = (ph << 1) | 1;
            mh <<= 1;
            positive = mh | ~(xv | ph);
            negative = ph & xv;
            if (score > limit + (n - 1 - j))
                return limit + 1;
        }
        return std::min(score, limit + 1);
    }
    std::fill(positive_.begin(), positive_.end(), ~uint64_t{0});
    std::fill(negative_.begin(), negative_.end(), 0);
    const uint64_t last = uint64_t{1} << ((m - 1) % 64);
    constexpr uint64_t top = uint64_t{1} << 63;
    size_t score = m;
    for (size_t j = 0; j < n; ++j) {
        const uint64_t* eqs = equal(text[j]);
        // The first row grows by one a column.
        int carry = 1;
        for (size_t b = 0; b < blocks_; ++b) {
            uint64_t eq = eqs ? eqs[b] : 0;
            const uint64_t positive = positive_[b];
            const uint64_t negative = negative_[b];
            const uint64_t xv = eq | negative;
            if (carry < 0)
                eq |= 1;
            const uint64_t xh = (((eq & positive) + positive) ^ positive) | eq;
            uint64_t ph = negative | ~(xh | positive);
            uint64_t mh = positive & xh;
            const uint64_t high = b + 1 == blocks_ ? last : top;
            const int out = (ph & high) ? 1 : (mh & high) ? -1 : 0;
            ph <<= 1;
            mh <<= 1;
            if (carry < 0)
                mh |= 1;
            else if (carry > 0)
                ph |= 1;
            positive_[b] = mh | ~(xv | ph);
            negative_[b] = ph & xv;
            carry = out;
        }
        score = static_cast<size_t>(static_cast<int64_t>(score) + carry);
        // The last row's cell falls by at most one a column: past the limit for good.
        if (score > limit + (n - 1 - j))
            return limit + 1;
    }
    return std::min(score, limit + 1);
}

CharacterBag characterBag(std::u16string_view text) {
    CharacterBag bag{};
    for (char16_t unit : text) {
        uint8_t& count = bag[unit & 63];
        count += count < 255;
    }
    return bag;
}

size_t bagDistance(const CharacterBag& a, const CharacterBag& b) {
    // more + fewer is the sum of the differences, more - fewer the difference of the sums.
    unsigned differences = 0;
    int surplus = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int difference = int{a[i]} - int{b[i]};
        differences += static_cast<unsigned>(difference < 0 ? -difference : difference);
        surplus += difference;
    }
    return (differences + static_cast<unsigned>(surplus < 0 ? -surplus : surplus)) / 2;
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
