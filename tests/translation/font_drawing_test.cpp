// A text drawn in the game's own font from the javac-built fonts game's pictures: each glyph is
// its cell of the picture, pixel for pixel; a character the font lacks is a red box, a line break
// starts a new line a cell lower; the lengths and the width check in pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/font_drawing.h"
#include "archive/png_image.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "translation/translation_file.h"

namespace lexorin {
namespace {

struct Cell {
    int x;
    int width;
};

/// `expected` drawn as the test reads the cells off the picture: each glyph's cell copied,
/// `spacing` pixels after each but the last of its line.
RgbaImage laidOut(const RgbaImage& picture, const std::vector<std::vector<Cell>>& lines,
                  int cellHeight, int spacing) {
    int width = 1;
    for (const auto& line : lines) {
        int x = 0;
        for (const Cell& cell : line)
            x += cell.width + spacing;
        width = std::max(width, x - spacing);
    }
    RgbaImage out(width, cellHeight * static_cast<int>(lines.size()));
    for (size_t row = 0; row < lines.size(); ++row) {
        int x = 0;
        for (const Cell& cell : lines[row]) {
            for (int y = 0; y < cellHeight; ++y) {
                for (int dx = 0; dx < cell.width; ++dx) {
                    if (cell.x >= 0)
                        out.setPixel(x + dx, static_cast<int>(row) * cellHeight + y,
                                     picture.pixel(cell.x + dx, y));
                }
            }
            x += cell.width + spacing;
        }
    }
    return out;
}

class FontDrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildFontsGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }
    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        std::optional<Problem> error;
        file = TranslationFile::open((built_->path() / "fonts.jar").string(), error);
        ASSERT_TRUE(file) << error;
    }
    const FileFonts& fonts() const { return file->fonts(); }
    size_t fontNamed(const std::string& className) const {
        for (const GameFont& font : fonts().fonts()) {
            if (font.className == className)
                return font.number;
        }
        ADD_FAILURE() << className;
        return 0;
    }
    size_t lineOf(const std::string& text) const {
        for (size_t line = 0; line < file->lines().count(); ++line) {
            if (file->lines().text(line) == text)
                return line;
        }
        ADD_FAILURE() << "no line " << text;
        return 0;
    }

    static inline std::unique_ptr<test::TempDir> built_;
    std::unique_ptr<TranslationFile> file;
};

TEST_F(FontDrawingTest, EachGlyphIsItsCellOfThePictureAsItIs) {
    const std::u16string strip = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?";
    const auto stripCells = [&](std::u16string_view text) {
        std::vector<Cell> cells;
        for (char16_t c : text)
            cells.push_back({static_cast<int>(strip.find(c)) * 6, 6});
        return cells;
    };
    // Where TableFont's STARTS and WIDTHS put each digit.
    const int starts[] = {0, 4, 7, 12, 17, 22, 27, 32, 37, 42};
    const int widths[] = {4, 3, 5, 5, 5, 5, 5, 5, 5, 5};
    const auto digitCells = [&](std::string_view text) {
        std::vector<Cell> cells;
        for (char c : text)
            cells.push_back({starts[c - '0'], widths[c - '0']});
        return cells;
    };
    const auto asciiCells = [](std::string_view text) {
        std::vector<Cell> cells;
        for (char c : text)
            cells.push_back({(c - 32) * 8, 8});
        return cells;
    };
    const struct {
        const char* font;
        std::string text;
        std::vector<std::vector<Cell>> cells;
        int width;
        int height;
        int spacing;
    } cases[] = {
        {"com/fonts/StripFont", "HELLO", {stripCells(u"HELLO")}, 240, 8, 0},
        {"com/fonts/StripFont", "?9,A", {stripCells(u"?9,A")}, 240, 8, 0},
        // The table font and the ASCII one add a pixel after each glyph.
        {"com/fonts/TableFont", "2024", {digitCells("2024")}, 47, 7, 1},
        {"com/fonts/TableFont", "0123456789", {digitCells("0123456789")}, 47, 7, 1},
        {"com/fonts/AsciiFont", "Score: 100", {asciiCells("Score: 100")}, 760, 10, 1},
        {"com/fonts/ClipFont", "ab z", {{{0, 7}, {7, 7}, {26 * 7, 7}, {25 * 7, 7}}}, 189, 9, 0},
        // A line break: the next line a cell lower, from the left.
        {"com/fonts/StripFont", "AB\r\nC", {stripCells(u"AB"), stripCells(u"C")}, 240, 8, 0},
        {"com/fonts/TableFont", "1\n22", {digitCells("1"), digitCells("22")}, 47, 7, 1},
    };
    for (const auto& sample : cases) {
        const size_t font = fontNamed(sample.font);
        const RgbaImage picture = test::fontPicture(sample.width, sample.height);
        const RgbaImage expected = laidOut(picture, sample.cells, sample.height, sample.spacing);
        const RgbaImage drawn = fonts().draw(font, sample.text, false);
        ASSERT_EQ(drawn.width, expected.width) << sample.text;
        ASSERT_EQ(drawn.height, expected.height) << sample.text;
        EXPECT_TRUE(drawn == expected) << sample.font << " " << sample.text;
        EXPECT_EQ(fonts().widestLine(font, sample.text, false), expected.width) << sample.text;
    }
}

TEST_F(FontDrawingTest, ACharacterTheFontLacksIsARedBoxOfTheCellsSize) {
    const size_t font = fontNamed("com/fonts/StripFont");
    // Ж has no glyph: a red box of 6 x 8 after H; the blank, which the strip lacks too, is an
    // empty cell.
    const RgbaImage drawn = fonts().draw(font, "HЖ A", false);
    ASSERT_EQ(drawn.width, 24);
    ASSERT_EQ(drawn.height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 6; x < 12; ++x) {
            const bool edge = x == 6 || x == 11 || y == 0 || y == 7;
            EXPECT_EQ(drawn.pixel(x, y), edge ? kMissingGlyphColour : 0u) << x << "," << y;
        }
        for (int x = 12; x < 18; ++x)
            EXPECT_EQ(drawn.pixel(x, y), 0u) << x << "," << y;
    }
    const RgbaImage picture = test::fontPicture(240, 8);
    EXPECT_EQ(drawn.pixel(1, 1), picture.pixel(7 * 6 + 1, 1));  // H
    EXPECT_EQ(drawn.pixel(19, 2), picture.pixel(1, 2));         // A
    // A width table's box is as wide as its widest glyph; the spacing follows it too.
    EXPECT_EQ(fonts().widestLine(fontNamed("com/fonts/TableFont"), "1Ж", false), 3 + 1 + 5);
}

TEST_F(FontDrawingTest, TheLetterMapAppliesToTheTranslationDrawn) {
    const size_t font = fontNamed("com/fonts/StripFont");
    FontSettings settings;
    settings.letters[U'П'] = "N";
    settings.letters[U'Ы'] = "bI";
    file->carryFontSettings(settings);
    EXPECT_TRUE(fonts().draw(font, "П", true) == fonts().draw(font, "N", false));
    // b is no glyph of the strip: a box, then I.
    EXPECT_EQ(fonts().widestLine(font, "Ы", true), 12);
    EXPECT_EQ(fonts().widestLine(font, "Ы", false), 6);
}

TEST_F(FontDrawingTest, LengthAndWidthAreCheckedInPixelsWhereThePictureIsKnown) {
    const auto checksOf = [&](const std::string& original, const std::string& translation) {
        std::vector<std::string> names;
        for (const CheckFinding& finding : file->checks().check(lineOf(original), translation))
            names.emplace_back(checkName(finding.check));
        return names;
    };
    using Names = std::vector<std::string>;
    // "2024" is 22 pixels wide. Six 2s are no more than half again as many characters but 35
    // pixels; seven 1s are more characters but only 27 pixels.
    EXPECT_EQ(checksOf("2024", "222222"), Names{"length"});
    EXPECT_EQ(checksOf("2024", "1111111"), Names{});
    // Without a screen width, no width check.
    EXPECT_EQ(checksOf("HELLO", "HELLO THERE"), Names{"length"});
    FontSettings settings;
    settings.screenWidth = 40;
    file->carryFontSettings(settings);
    EXPECT_EQ(checksOf("HELLO", "HELLO THERE"), (Names{"length", "width"}));
    EXPECT_EQ(checksOf("HELLO", "HI THER"), Names{"width"});  // 42 pixels, 1.4 times
    // Any line wider than the screen fails; lines under it pass.
    EXPECT_EQ(checksOf("HELLO", "HELLO\r\nTHERE"), Names{"line-breaks"});
    // The phone's font draws "Paused": characters, as before, and no width.
    EXPECT_EQ(checksOf("Paused", "Приостановлено"), Names{"length"});
    ASSERT_FALSE(file->checks().check(lineOf("HELLO"), "HELLO THERE").empty());
    EXPECT_EQ(file->checks().check(lineOf("HELLO"), "HELLO THERE").back().message,
              "66 pixels wide, the screen 40");
}

TEST(FontDrawingSizeTest, ALongTextOfManyLinesIsNotDrawnIntoAPictureOfEveryLineByTheWidest) {
    // A strip of 8 x 10 cells. A text's picture is as wide as its widest line and as tall as
    // all its lines: a constant of 32,000 letters and 32,000 line breaks, as a class may hold,
    // asks for 335 GB, std::bad_alloc on the window's thread when its line is selected (and
    // `font --render` with 20,000 of each, as its command line allows). Here 600 letters and
    // 500 line breaks ask for 96 MB, past what a picture of the game may be.
    GameFont font;
    font.number = 1;
    font.alphabet = u"AB";
    font.imageEntry = "strip.png";
    font.imageWidth = 16;
    font.imageHeight = 10;
    font.cellWidth = 8;
    font.cellHeight = 10;
    const RgbaImage strip(16, 10);
    const std::u16string text = std::u16string(600, u'A') + std::u16string(500, u'\n');
    try {
        const RgbaImage drawn = drawText(font, strip, text);
        EXPECT_LE(static_cast<size_t>(drawn.width) * static_cast<size_t>(drawn.height),
                  static_cast<size_t>(kLargestPictureSide) * kLargestPictureSide)
            << drawn.width << "x" << drawn.height;
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "std::bad_alloc";
    }
}

TEST(ScreenWidthTest, ANameTellsTheScreensWidth) {
    const struct {
        const char* name;
        int width;
    } cases[] = {
        {"game_176x208.jar", 176}, {"/a_128x128/Game_240x320.jad", 240},
        {"game.jar", 0},           {"game176x208.jar", 0},
        {"game_99999x1.jar", 0},   {"g_128x160_v2.jar", 128},
    };
    for (const auto& sample : cases)
        EXPECT_EQ(FileFonts::screenWidthInName(sample.name), sample.width) << sample.name;
}

}  // namespace
}  // namespace lexorin
