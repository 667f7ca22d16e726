// The list's filter: case folding in Windows-1251, which lines it keeps, and folded texts that
// follow the lines' changes.
#include "translation/line_filter.h"

#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"

namespace lexorin {
namespace {

TEST(FoldAnsiCaseTest, FoldsLatinAndCyrillicCapitalsOnly) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Play AGAIN", "play again"},         {"ИГРАТЬ Ещё", "играть ещё"},     {"ЁЖ", "ёж"},
        {"ЂЃЉЊЌЋЏЎЈҐЄЇІЅ", "ђѓљњќћџўјґєїіѕ"}, {"1-2 @[`{ №«»", "1-2 @[`{ №«»"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansiToUtf8(foldAnsiCase(utf8ToAnsi(c.text))), c.folded) << c.text;
    }
    // Every byte that is not a capital letter stays as it is.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string folded = foldAnsiCase(one);
        if (folded != one) {
            EXPECT_NE(ansiToUtf8(one), ansiToUtf8(folded)) << byte;
            EXPECT_EQ(foldAnsiCase(folded), folded) << byte;
        }
    }
}

class LineFilterTest : public ::testing::Test {
  protected:
    LineFilterTest() {
        add("Play", "");
        add("New GAME", "Новая игра");
        add("Quit", "");
        add("ПРИВЕТ", "");
    }
    void add(const char* original, const char* translation) {
        list.add(utf8ToAnsi(original),
                 data{static_cast<int32_t>(list.count() + 1), utf8ToAnsi(translation)});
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
        filter.setText(utf8ToAnsi(c.text));
        filter.setUntranslatedOnly(c.untranslatedOnly);
        EXPECT_EQ(kept(), c.kept) << c.text << " " << c.untranslatedOnly;
        EXPECT_EQ(filter.active(), *c.text != '\0' || c.untranslatedOnly);
    }
    filter.setText("");
    filter.setUntranslatedOnly(false);
    filter.setKeepsNothing(true);
    EXPECT_TRUE(filter.active());
    EXPECT_EQ(kept(), std::vector<size_t>{});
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

TEST_F(LineFilterTest, FollowsChangedLinesOnlyOnceTold) {
    filter.setText("exit");
    EXPECT_EQ(kept(), std::vector<size_t>{});
    list.record(2).translation = "Exit";
    list.setText(0, "exit game");
    // The folded texts are kept until the lines are said to have changed.
    EXPECT_EQ(kept(), std::vector<size_t>{});
    filter.linesChanged(2, 2);
    EXPECT_EQ(kept(), std::vector<size_t>{2});
    filter.forgetLines();
    EXPECT_EQ(kept(), (std::vector<size_t>{0, 2}));

    // Another list, of another length, is folded anew.
    list.clear();
    add("Exit now", "");
    EXPECT_EQ(kept(), std::vector<size_t>{0});
    EXPECT_FALSE(filter.keeps(list, 5));
}

}  // namespace
}  // namespace lexorin
