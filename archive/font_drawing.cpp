/*
 * Lays out text in a bitmap font whose glyphs sit side by side in one strip picture, then measures
 * it or paints it. The template layOut walks the characters once and hands each position to
 * callbacks: lineWidths passes empty ones, drawText passes ones that copy pixels. Since both share
 * that walk, the picture sized from the first pass fits what the second draws, up to the size
 * limit. No state is kept between calls.
 */
#include "archive/font_drawing.h"

#include <algorithm>

namespace lexorin {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

/// Calls `glyph(x, line, cell)` for each character that has a glyph, `missing(x, line)` for
/// each that has none (blanks excepted), and returns the width of each line.
template <typename Glyph, typename Missing>
std::vector<int> layOut(const GameFont& font, std::u16string_view text, Glyph glyph,
                        Missing missing) {
    // Starting with one entry makes empty text a single line of width 0, so callers taking the
    // maximum always have an element.
    std::vector<int> widths(1, 0);
    int x = 0;
    const int blank = missingWidth(font);
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t c = text[at];
        // A CR LF pair is one break, so "A\r\n\r\nB" gives three lines.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
                ++at;
            x = 0;
            widths.push_back(0);
            continue;
        }
        const size_t index = font.alphabet.find(c);
        const std::optional<GlyphCell> cell =
            index == std::u16string::npos ? std::nullopt : glyphCell(font, index);
        if (cell) {
            glyph(x, widths.size() - 1, *cell);
            x += cell->width + font.spacing;
        } else {
            // A blank without a glyph still advances, but is not reported and so gets no box.
            if (!isBlank(c))
                missing(x, widths.size() - 1);
            x += blank + font.spacing;
        }
        // Spacing after the last glyph is no part of the line.
        widths.back() = x - font.spacing;
    }
    return widths;
}

}  // namespace

// Either a fixed cell width or a table of widths will do; lineWidths and drawText return empty
// results when this fails.
bool measurable(const GameFont& font) {
    return !font.imageEntry.empty() && font.imageWidth > 0 && font.cellHeight > 0 &&
           (font.cellWidth > 0 || !font.renderer.widths.empty());
}

std::optional<GlyphCell> glyphCell(const GameFont& font, size_t index) {
    GlyphCell cell;
    const std::vector<int>& widths = font.renderer.widths;
    if (!widths.empty()) {
        if (index >= widths.size())
            return std::nullopt;
        // Cells have no stored offsets: a glyph starts where the positive widths before it end.
        // Widths {5, 0, 7} put index 2 at x = 5, and index 1 has no glyph.
        long long x = 0;
        for (size_t before = 0; before < index; ++before)
            x += std::max(widths[before], 0);
        if (x >= font.imageWidth || widths[index] <= 0)
            return std::nullopt;
        cell.x = static_cast<int>(x);
        // A glyph crossing the picture's right edge is cut here, whereas a fixed-width cell that
        // does not fit whole is refused below.
        cell.width = std::min(widths[index], font.imageWidth - cell.x);
        return cell;
    }
    if (font.cellWidth <= 0)
        return std::nullopt;
    const long long x = static_cast<long long>(index) * font.cellWidth;
    if (x + font.cellWidth > font.imageWidth)
        return std::nullopt;
    cell.x = static_cast<int>(x);
    cell.width = font.cellWidth;
    return cell;
}

// Serves as both the advance in layOut and the width of the box drawText outlines, so the two must
// agree.
int missingWidth(const GameFont& font) {
    if (!font.renderer.widths.empty())
        return std::max(1, *std::ranges::max_element(font.renderer.widths));
    return std::max(1, font.cellWidth);
}

std::vector<int> lineWidths(const GameFont& font, std::u16string_view text) {
    if (!measurable(font))
        return {};
    return layOut(
        font, text, [](int, size_t, GlyphCell) {}, [](int, size_t) {});
}

int widestLine(const GameFont& font, std::u16string_view text) {
    const std::vector<int> widths = lineWidths(font, text);
    return widths.empty() ? 0 : *std::ranges::max_element(widths);
}

RgbaImage drawText(const GameFont& font, const RgbaImage& picture, std::u16string_view text) {
    if (!measurable(font) || picture.empty())
        return {};
    const std::vector<int> widths = lineWidths(font, text);
    const int height = font.cellHeight;
    // A class constant may hold 64 KB of letters and line breaks: what lies past the largest
    // picture we read is left out rather than sized into one.
    const long long tall = static_cast<long long>(height) * static_cast<long long>(widths.size());
    // At least one pixel wide, even when every line is empty.
    RgbaImage out(std::clamp(*std::ranges::max_element(widths), 1, kLargestPictureSide),
                  static_cast<int>(std::min<long long>(tall, kLargestPictureSide)));
    const int rows = std::min(height, picture.height);
    layOut(
        font, text,
        [&](int x, size_t line, GlyphCell cell) {
            const long long top = static_cast<long long>(line) * height;
            // Clips to the source and the target; once x passes the right edge the last term is 0
            // and nothing is copied.
            const int width =
                std::min({cell.width, picture.width - cell.x, out.width - std::min(x, out.width)});
            for (int y = 0; y < rows && width > 0 && top + y < out.height; ++y)
                std::copy_n(picture.at(cell.x, y), static_cast<size_t>(width) * 4,
                            out.at(x, static_cast<int>(top + y)));
        },
        [&](int x, size_t line) {
            const long long top = static_cast<long long>(line) * height;
            if (top >= out.height || x >= out.width)
                return;
            const int y = static_cast<int>(top);
            const int width = missingWidth(font);
            // The box may cross the right or bottom edge, so each pixel is checked.
            const auto mark = [&out](int px, int py) {
                if (px < out.width && py < out.height)
                    out.setPixel(px, py, kMissingGlyphColour);
            };
            for (int dx = 0; dx < width; ++dx) {
                mark(x + dx, y);
                mark(x + dx, y + height - 1);
            }
            for (int dy = 0; dy < height; ++dy) {
                mark(x, y + dy);
                mark(x + width - 1, y + dy);
            }
        });
    return out;
}

}  // namespace lexorin
