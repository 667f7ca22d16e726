// A text drawn with a game's own bitmap font, as the game draws it: each character's glyph is its
// cell of the font's picture (or its span of a width table, the glyphs laid side by side from
// the strip's start), copied as it is; a character the font lacks is a red box of the cell's
// size, a line break starts a new line one cell lower. Toolkit-free: the window shows the
// pixels, `font --render` writes them as a PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/game_fonts.h"
#include "archive/png_image.h"

namespace lexorin {

/// The colour of the box standing for a character the font lacks, 0xRRGGBBAA.
inline constexpr uint32_t kMissingGlyphColour = 0xFF0000FF;

/// Where a glyph lies in the font's picture; its height is the cell's.
struct GlyphCell {
    int x = 0;
    int width = 0;
};

/// Whether the font's glyphs can be measured and drawn: its picture was found, with cells or a
/// width table.
bool measurable(const GameFont& font);

/// The cell of glyph `index` (its place in the alphabet); none when the picture or the width
/// table does not hold it.
std::optional<GlyphCell> glyphCell(const GameFont& font, size_t index);

/// The width of a character the font lacks, and of a blank it has no glyph for: the cell's, or
/// for a width table its widest glyph's.
int missingWidth(const GameFont& font);

/// The width in pixels of each line of `text` (UTF-16, after the letter map; CR LF, LF or CR
/// ends a line), as drawn by drawText. Empty when the font is not measurable.
std::vector<int> lineWidths(const GameFont& font, std::u16string_view text);

/// The widest of lineWidths; 0 for none.
int widestLine(const GameFont& font, std::u16string_view text);

/// `text` drawn with `font` from its decoded `picture` on a transparent background, one cell
/// height per line, as wide as the widest line (at least one pixel), what lies past
/// kLargestPictureSide either way left out. Empty when the font is not measurable.
RgbaImage drawText(const GameFont& font, const RgbaImage& picture, std::u16string_view text);

}  // namespace lexorin
