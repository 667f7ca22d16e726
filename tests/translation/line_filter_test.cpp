// The list's filter: case folding in Windows-1251, which lines it keeps, and folded texts that
// follow the lines' changes.
#include "translation/line_filter.h"

#include <gtest/gtest.h>

namespace lexorin {
namespace {

class LineFilterTest : public ::testing::Test {
  protected:
    LineFilterTest() {
        add("Play", "");
        add("New GAME", "Новая игра");
        add("Quit", "");
        add("ПРИВЕТ", "");
    }
    void add(const char* original, const char* translation) {
        list.add(original, data{static_cast<int32_t>(list.count() + 1), translation});
    }
    std::vector<size_t> kept() const {
        std::vector<size_t> positions;
        for (size_t i = 0; i < list.count(); ++i) {
            if (filter.keeps(list, i))
                positions.push_back(i);
        }
        return positions;
    }

    StringList list;
    LineFilter filter;
};

TEST_F(LineFilterTest, KeepsLinesByOriginalOrTranslationInAnyCase) {
    const struct {
        const char* text;
        bool untranslatedOnly;
        std::vector<size_t> kept;
    } cases[] = {
        {"", false, {0, 1, 2, 3}}, {"game", false, {1}},
        {"ИГРА", false, {1}},  // by the translation
        {"привет", false, {3}},    {"a", false, {0, 1}},
        {"q", false, {2}},         {"nothing", false, {}},
        {"", true, {0, 2, 3}},     {"a", true, {0}},
        {"игра", true, {}},
    };
    for (const auto& c : cases) {
        filter.setText(c.text);
        filter.setUntranslatedOnly(c.untranslatedOnly);
        EXPECT_EQ(kept(), c.kept) << c.text << " " << c.untranslatedOnly;
        EXPECT_EQ(filter.active(), *c.text != '\0' || c.untranslatedOnly);
    }
}

TEST_F(LineFilterTest, FindsAsciiTextsInAnyCaseWherever) {
    list.clear();
    add("aaB", "");
    add("[Menu]@_`", "");
    add("ab", "");
    add("Kelvin", "");
    add("Ab", "CAB");
    // Longer than the sixteen and eight bytes read at once.
    add("Press 5 to start, then the hero JUMPS", "");
    add("0123456789abcdef0123456789ABCDEFxy", "");
    const struct {
        const char* text;
        std::vector<size_t> kept;
    } cases[] = {
        {"AB", {0, 2, 4, 6}},  // after a false start ("aaB"), at the end, by the translation
        {"aab", {0}},         {"[menu]", {1}},
        {"]@_`", {1}},  // no letters: their bytes as they are
        {"`", {1}},           {"_", {1}},
        {"abcx", {}},          // longer than the text
        {"\u212Aelvin", {3}},  // KELVIN SIGN folds to "k"
        {"ка", {}},            // no ASCII text holds Cyrillic
    };
    for (const auto& c : cases) {
        filter.setText(c.text);
        EXPECT_EQ(kept(), c.kept) << c.text;
    }
    // Copied for the next keys, two lines at a time, the texts are found the same.
    filter.setText("e");
    const std::vector<size_t> before = kept();
    int rounds = 1;
    while (filter.poolMore(list, 2))
        ++rounds;
    EXPECT_GE(rounds, 3);
    for (const auto& c : cases) {
        filter.setText(c.text);
        EXPECT_EQ(kept(), c.kept) << c.text << ", copied";
    }
    filter.setText("e");
    EXPECT_EQ(kept(), before);
    add("One more", "");
    EXPECT_FALSE(filter.poolMore(list, 100)) << "another list: nothing of it read yet";
}

TEST_F(LineFilterTest, MatchesEveryScriptInAnyCase) {
    list.clear();
    add("Zażółć GĘŚLĄ jaźń", "");
    add("Größe: 5 €", "");
    add("开始游戏", "Начать");
    add("ΚΑΛΗΜΈΡΑ", "");
    const struct {
        const char* text;
        std::vector<size_t> kept;
    } cases[] = {
        {"gęślą", {0}}, {"ZAŻÓŁĆ", {0}}, {"GRÖSSE", {1}},   {"€", {1}},
        {"游戏", {2}},  {"НАЧ", {2}},    {"καλημέρα", {3}}, {"ż", {0}},
    };
    for (const auto& c : cases) {
        filter.setText(c.text);
        EXPECT_EQ(kept(), c.kept) << c.text;
    }
}

// "@" looks in the places that use a line, never in its texts; "@@" is a literal "@".
TEST_F(LineFilterTest, LeadingAtMatchesPlacesOnly) {
    add("mail@home", "");
    const std::vector<std::string> places = {"Menu.paint(Graphics)@12; Menu.<clinit>()@3",
                                             "Menu.<clinit>()@7", "", "Game.run()@0",
                                             "Game.tick()@5"};
    std::vector<size_t> asked;
    filter.setPlacesOf([&](size_t position) {
        asked.push_back(position);
        return places[position];
    });
    const struct {
        const char* text;
        std::vector<size_t> kept;
    } cases[] = {
        {"@menu.PAINT", {0}},  {"@Menu.", {0, 1}},
        {"@<clinit>", {0, 1}}, {"@@12", {}},  // a literal "@" ahead of "12": no text has it
        {"@", {0, 1, 3, 4}},                  // used anywhere
        {"@game", {3, 4}},                    // not "New GAME", whose text holds it
        {"@@home", {4}},       {"@@", {4}},
        {"@play", {}},         {"@)@3", {0}},
    };
    for (const auto& c : cases) {
        filter.setText(c.text);
        EXPECT_EQ(kept(), c.kept) << c.text;
        EXPECT_TRUE(filter.active()) << c.text;
    }
    // The places of each line are asked for once: they never change.
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2, 3, 4}));
    filter.setText("@game");
    filter.setUntranslatedOnly(true);
    list.record(3).translation = "x";
    filter.linesChanged(3, 3);
    EXPECT_EQ(kept(), std::vector<size_t>{4});

    // Without a way to find the places, "@" keeps nothing.
    LineFilter unplaced;
    unplaced.setText("@");
    EXPECT_FALSE(unplaced.keeps(list, 0));
}

// "#" looks in the notes alone; "Needs Review" keeps the lines to review, and with "Untranslated
// Only" the lines that are either.
TEST_F(LineFilterTest, LeadingHashMatchesNotesAndReviewChoiceKeepsLinesToReview) {
    add("Score #1", "Счёт");  // 4
    list.record(1).needsReview = true;
    list.record(4).needsReview = true;
    list.record(0).needsReview = true;  // untranslated: nothing to review
    list.record(1).note = "Ask the DESIGNER";
    list.record(2).note = "later";
    const struct {
        const char* text;
        bool untranslatedOnly;
        bool reviewOnly;
        std::vector<size_t> kept;
    } cases[] = {
        {"#designer", false, false, {1}}, {"#", false, false, {1, 2}},
        {"#game", false, false, {}},  // "New GAME" holds it, its note does not
        {"##1", false, false, {4}},   // a literal "#"
        {"", false, true, {1, 4}},        {"", true, true, {0, 1, 2, 3, 4}},
        {"#", true, false, {2}},          {"#", false, true, {1}},
        {"счёт", false, true, {4}},
    };
    for (const auto& c : cases) {
        filter.setText(c.text);
        filter.setUntranslatedOnly(c.untranslatedOnly);
        filter.setNeedsReviewOnly(c.reviewOnly);
        EXPECT_EQ(kept(), c.kept) << c.text << " " << c.untranslatedOnly << " " << c.reviewOnly;
        EXPECT_TRUE(filter.active());
    }
    // A changed note is looked at once the line is said to have changed.
    filter.setText("#ask");
    filter.setNeedsReviewOnly(false);
    filter.setUntranslatedOnly(false);
    list.record(3).note = "ask again";
    filter.linesChanged(3, 3);
    EXPECT_EQ(kept(), (std::vector<size_t>{1, 3}));
}

TEST_F(LineFilterTest, FollowsChangedLinesOnlyOnceTold) {
    list.record(2).translation = "Выйти";
    filter.setText("выход");
    EXPECT_EQ(kept(), std::vector<size_t>{});
    list.record(2).translation = "ВЫХОД";
    list.setText(0, "Выход из игры");
    // The folded copies of texts in other scripts are kept until the lines are said to have
    // changed.
    EXPECT_EQ(kept(), std::vector<size_t>{});
    filter.linesChanged(2, 2);
    EXPECT_EQ(kept(), std::vector<size_t>{2});
    filter.forgetLines();
    EXPECT_EQ(kept(), (std::vector<size_t>{0, 2}));
    // A translation read again takes the place of its old folded copy.
    list.record(2).translation = "Вход";
    filter.linesChanged(2, 2);
    EXPECT_EQ(kept(), std::vector<size_t>{0});
    filter.setText("ХОД");
    EXPECT_EQ(kept(), (std::vector<size_t>{0, 2}));
    // ASCII texts are read where they stand, in any case.
    filter.setText("exit");
    list.setText(1, "EXIT game");
    filter.linesChanged(1, 1);
    EXPECT_EQ(kept(), std::vector<size_t>{1});

    // Another list, of another length, is folded anew.
    list.clear();
    add("Exit now", "");
    EXPECT_EQ(kept(), std::vector<size_t>{0});
    EXPECT_FALSE(filter.keeps(list, 5));
}

}  // namespace
}  // namespace lexorin
