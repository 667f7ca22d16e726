// Moving through the lines shown: every kind of next line the window offers is one search that
// wraps round, tried here on rows alone.
#include "translation/navigation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace lexorin {
namespace {

constexpr std::optional<size_t> kNone = std::nullopt;

TEST(NavigationTest, FindsTheNextSoughtRowWrappingRound) {
    const struct {
        size_t rows;
        std::optional<size_t> from;
        Direction direction;
        std::set<size_t> sought;  // empty: every row
        std::optional<size_t> found;
    } cases[] = {
        // The next row shown (F3, Shift+F3), and from no row the first or the last.
        {5, 2, Direction::Forward, {}, 3},
        {5, 4, Direction::Forward, {}, 0},
        {5, 0, Direction::Backward, {}, 4},
        {5, 3, Direction::Backward, {}, 2},
        {5, kNone, Direction::Forward, {}, 0},
        {5, kNone, Direction::Backward, {}, 4},
        {1, 0, Direction::Forward, {}, 0},
        {1, 0, Direction::Backward, {}, 0},
        // A sought row (untranslated, with a finding, holding the text to replace).
        {6, 1, Direction::Forward, {0, 4}, 4},
        {6, 4, Direction::Forward, {0, 4}, 0},
        {6, 4, Direction::Backward, {0, 4}, 0},
        {6, 0, Direction::Backward, {0, 4}, 4},
        {6, kNone, Direction::Forward, {4}, 4},
        {6, kNone, Direction::Backward, {0}, 0},
        {6, kNone, Direction::Backward, {0, 4}, 4},
        // The row it starts from comes last: a lone sought row is found again.
        {6, 3, Direction::Forward, {3}, 3},
        {6, 3, Direction::Backward, {3}, 3},
        // Nothing sought, nothing shown, a start outside the rows (taken as none).
        {6, 2, Direction::Forward, {99}, kNone},
        {0, kNone, Direction::Forward, {}, kNone},
        {0, 0, Direction::Backward, {}, kNone},
        {3, 7, Direction::Forward, {}, 0},
        {3, 7, Direction::Backward, {}, 2},
    };
    for (const auto& c : cases) {
        const auto sought = [&](size_t row) { return c.sought.empty() || c.sought.contains(row); };
        EXPECT_EQ(nextRow(c.rows, c.from, c.direction, sought), c.found)
            << c.rows << " rows from " << (c.from ? static_cast<int>(*c.from) : -1)
            << (c.direction == Direction::Forward ? " forward" : " backward");
    }
}

TEST(NavigationTest, VisitsEveryRowOnceInOrder) {
    for (const Direction direction : {Direction::Forward, Direction::Backward}) {
        std::vector<size_t> asked;
        const auto record = [&](size_t row) {
            asked.push_back(row);
            return false;
        };
        EXPECT_EQ(nextRow(4, 1, direction, record), kNone);
        const std::vector<size_t> order = direction == Direction::Forward
                                              ? std::vector<size_t>{2, 3, 0, 1}
                                              : std::vector<size_t>{0, 3, 2, 1};
        EXPECT_EQ(asked, order);
    }
    EXPECT_TRUE(anyRow(0));
}

}  // namespace
}  // namespace lexorin
